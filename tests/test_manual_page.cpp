#include "app/command_line.h"
#include "ledger/book/ledger_location.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString manualPage() {
    QFile page(
        QDir(QStringLiteral(ORVANDEL_TEST_DATA)).filePath(QStringLiteral("../../packaging/orvandel.1.in")));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// The options that head an entry of the page (.TP, then .B/.BI/.BR naming them), as typed.
QStringList pageEntries(const QString& manual) {
    QStringList options;
    const QRegularExpression heading(QStringLiteral("\\.TP\\n\\.B[IR]? ([^\\n]*)"));
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(?:\\\\-)+[a-z][a-z\\\\-]*"));
    for (const QRegularExpressionMatch& entry : heading.globalMatch(manual))
        for (const QRegularExpressionMatch& m : option.globalMatch(entry.captured(1)))
            options << m.captured().replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return options;
}

} // namespace

// The manual page, --help and the option table describe the same program: every option the
// usage names has its own entry in the page, and the page's entries are the table's options.
class ManualPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsEveryOption();
    void entriesAreTheOptionTable();
};

void ManualPageTest::listsEveryOption() {
    const QString manual = manualPage();
    QVERIFY(!manual.isEmpty());
    const QString usage = HelpText(LedgerLocation{LedgerPlace::ChosenFolder, QStringLiteral("/srv/books")},
                                   QStringLiteral("/home/u"));
    QStringList options;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*")).globalMatch(usage))
        if (!options.contains(m.captured()))
            options << m.captured();
    QVERIFY(options.size() >= 7);
    for (const QString& option : options) {
        // Roff writes a minus as \-; each option heads an entry (.TP, then .B/.BI/.BR).
        const QString roff = QString(option).replace(u'-', QStringLiteral("\\-"));
        const QRegularExpression entry(QStringLiteral("\\.TP\\n\\.B[IR]? [^\\n]*") +
                                       QRegularExpression::escape(roff) + QStringLiteral("(?![a-z\\\\])"));
        QVERIFY2(manual.contains(entry), qPrintable(option));
    }
}

void ManualPageTest::entriesAreTheOptionTable() {
    const QString manual = manualPage();
    QVERIFY(!manual.isEmpty());
    const QStringList entries = pageEntries(manual);
    const QStringList table = CommandLineOptionNames();
    QVERIFY(table.size() >= 12);
    for (const QString& option : table)
        QVERIFY2(entries.contains(option), qPrintable(option + QStringLiteral(" has no entry in the page")));
    for (const QString& option : entries)
        QVERIFY2(table.contains(option), qPrintable(option + QStringLiteral(" is not in the option table")));
}

QTEST_MAIN(ManualPageTest)
#include "test_manual_page.moc"
