#include "app/command_line.h"
#include "ledger/book/ledger_location.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The manual page and --help describe the same program: every option the usage names has its
// own entry in the page.
class ManualPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsEveryOption();
};

void ManualPageTest::listsEveryOption() {
    QFile page(
        QDir(QStringLiteral(ORVANDEL_TEST_DATA)).filePath(QStringLiteral("../../packaging/orvandel.1.in")));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString manual = QString::fromUtf8(page.readAll());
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

QTEST_MAIN(ManualPageTest)
#include "test_manual_page.moc"
