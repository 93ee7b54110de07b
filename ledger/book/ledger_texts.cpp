#include "ledger/book/ledger_texts.h"

namespace {

// The stored words the program itself writes; a user's own category or field name shows as it is.
constexpr const char* kProgramWords[] = {
    kIncome,
    kExpense,
    QT_TRANSLATE_NOOP("LedgerTexts", "不计收支"),
    QT_TRANSLATE_NOOP("LedgerTexts", "未分类"),
};

constexpr const char* kProgramFieldNames[] = {
    QT_TRANSLATE_NOOP("LedgerTexts", "发生时间"), QT_TRANSLATE_NOOP("LedgerTexts", "收支类别"),
    QT_TRANSLATE_NOOP("LedgerTexts", "原因"),     QT_TRANSLATE_NOOP("LedgerTexts", "金额"),
    QT_TRANSLATE_NOOP("LedgerTexts", "备注"),
};

template <std::size_t N>
QString shownFrom(const char* const (&known)[N], const QString& stored) {
    for (const char* word : known) {
        if (stored == QString::fromUtf8(word))
            return LedgerText(word);
    }
    return stored;
}

} // namespace

QString ShownWord(const QString& stored) {
    return shownFrom(kProgramWords, stored);
}

QString ShownFieldName(const QString& stored) {
    return shownFrom(kProgramFieldNames, stored);
}
