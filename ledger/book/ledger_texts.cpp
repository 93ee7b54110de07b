#include "ledger/book/ledger_texts.h"

#include "ledger/book/ledger_entry.h"

namespace {

// The stored words the program itself writes; a user's own category or field name shows as it is.
constexpr const char* kProgramWords[] = {
    kIncome,
    kExpense,
    QT_TRANSLATE_NOOP("LedgerTexts", "不计收支"),
    QT_TRANSLATE_NOOP("LedgerTexts", "未分类"),
};

} // namespace

QString ShownWord(const QString& stored) {
    for (const char* word : kProgramWords) {
        if (stored == QString::fromUtf8(word))
            return LedgerText(word);
    }
    return stored;
}

QString ShownFieldName(const QString& stored) {
    for (const EntryField& field : EntryFields()) {
        if (stored == QString::fromUtf8(field.name))
            return LedgerText(field.name);
    }
    return stored;
}
