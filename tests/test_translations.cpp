// The English translation: complete, consistent with the texts in the code, and loaded.

#include "ui/window/ui_language.h"
#include "ui/window/ui_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One entry of a Qt Linguist .ts file, with the name of the context it sits in. Only context,
// source and comment go into key(), so the translations and type never affect how two files are
// compared.
struct Message {
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one, or the plural forms
    QString type;             // unfinished, vanished, obsolete or empty
};

// Streams the .ts XML and emits one Message at each <translation>, since that element closes an
// entry. A <message> start resets m, so no field of the previous entry carries over. A failed open
// sets *error and returns an empty list. An XML error is set after whatever was read, so callers
// must check error as well as the list.
QList<Message> readTs(const QString& path, QString* error) {
    QList<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    // Set by each <name> element and kept for every later message until the next <name>.
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name"))
            context = xml.readElementText();
        else if (name == QLatin1String("message"))
            m = Message{context, {}, {}, {}, {}};
        else if (name == QLatin1String("source"))
            m.source = xml.readElementText();
        else if (name == QLatin1String("comment"))
            m.comment = xml.readElementText();
        else if (name == QLatin1String("translation")) {
            // Read before the inner loop moves on, because attributes() describes only the element
            // the reader stands on.
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds its forms; read them, else the text itself.
            QString text;
            // Walks this translation's children up to its end tag. It gathers numerusform texts
            // for a plural entry, or every character chunk for a plain one. The atEnd check ends
            // the loop on truncated input.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    m.translations << xml.readElementText();
                else if (xml.isCharacters())
                    text += xml.text();
            }
            // A plain translation has no numerusform, so its gathered text becomes the only form.
            // An empty translation still yields one empty string, which everyTextIsTranslated
            // flags.
            if (m.translations.isEmpty())
                m.translations << text;
            out << m;
        }
    }
    // Only sets error, never clears it, so one error string can serve several reads.
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

// Entries that share a source but differ in comment count as different texts.
QString key(const Message& m) {
    return m.context + u'|' + m.source + u'|' + m.comment;
}

// A plural form may leave the count out ("the last month"), so %n is not compared there.
QStringList placeholders(const QString& text, bool plural) {
    // Static, so the pattern is compiled once for all calls. It matches %1 to %9 and %n.
    static const QRegularExpression marker(QStringLiteral("%(?:[1-9]|n)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QString one = it.next().captured();
        if (!plural || one != QLatin1String("%n"))
            found << one;
    }
    // Sorting and removing duplicates make order and repetition irrelevant: "%2 / %1" and "%1 %2
    // %1" both give {%1, %2}.
    found.sort();
    found.removeDuplicates();
    return found;
}

// True when any UTF-16 unit lies in U+3000–303F (CJK punctuation), U+3400–9FFF (ideographs) or
// U+FF01–FF60 (full-width forms).
bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF60))
            return true;
    }
    return false;
}

// ORVANDEL_SOURCE_DIR is a build-time string literal; placed next to the suffix, the two join into
// one literal.
const QString kTsFile = QStringLiteral(ORVANDEL_SOURCE_DIR "/translations/orvandel_en.ts");

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every entry has an English text that keeps the source's placeholders, and none is left
    // unfinished: a missing one would show Chinese in the English interface.
    void everyTextIsTranslated() {
        QString error;
        const QList<Message> messages = readTs(kTsFile, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A floor rather than the exact count: a much shorter list means the wrong file was found
        // or it was read only in part.
        QVERIFY(messages.size() > 100);
        QStringList wrong;
        for (const Message& m : messages) {
            const QString where = m.context + QStringLiteral(": ") + m.source;
            // Any type attribute fails the entry, even when its text is filled in.
            if (!m.type.isEmpty())
                wrong << where + QStringLiteral(" (") + m.type + u')';
            for (const QString& t : m.translations) {
                // Each form is checked on its own, and only its first failing check is reported.
                if (t.trimmed().isEmpty())
                    wrong << where + QStringLiteral(" (empty)");
                else if (hasChinese(t))
                    wrong << where + QStringLiteral(" (Chinese in the English text: ") + t + u')';
                else if (placeholders(t, m.translations.size() > 1) != placeholders(m.source, m.translations.size() > 1))
                    wrong << where + QStringLiteral(" (placeholders differ: ") + t + u')';
            }
        }
        // Failures are collected first, so one run lists every bad entry.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The file holds exactly the texts the code asks for: a text added to the code without a
    // translation, or a translation left behind by a text that is gone, shows here.
    void translationMatchesTheCode() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fresh = dir.filePath(QStringLiteral("fresh_en.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // Runs lupdate over the four source folders into a fresh .ts. With -locations none, no
        // file positions are written, so only the entries themselves count.
        lupdate.start(QStringLiteral(ORVANDEL_LUPDATE),
                      {QStringLiteral("-source-language"), QStringLiteral("zh_CN"), QStringLiteral("-target-language"),
                       QStringLiteral("en"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(ORVANDEL_SOURCE_DIR "/platform"), QStringLiteral(ORVANDEL_SOURCE_DIR "/ledger"),
                       QStringLiteral(ORVANDEL_SOURCE_DIR "/ui"), QStringLiteral(ORVANDEL_SOURCE_DIR "/app"),
                       QStringLiteral("-ts"), fresh});
        QVERIFY(lupdate.waitForFinished(120000));
        // The merged channels let readAll carry lupdate's errors into the failure message.
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QString error;
        // One error string serves both reads. readTs never clears it, so a single check after both
        // reads catches a failure in either.
        QSet<QString> inCode, inFile;
        for (const Message& m : readTs(fresh, &error))
            inCode.insert(key(m));
        for (const Message& m : readTs(kTsFile, &error))
            inFile.insert(key(m));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Copies are taken before subtract, because subtract changes the set it is called on.
        QStringList missing = QSet<QString>(inCode).subtract(inFile).values();
        QStringList stale = QSet<QString>(inFile).subtract(inCode).values();
        // Sorted, so a failure lists the same keys in the same order every run.
        missing.sort();
        stale.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the translation:\n") + missing.join(u'\n')));
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer in the code:\n") + stale.join(u'\n')));
    }

    // The built translation is in the program and switches both ways.
    void installingSwitchesTheTexts() {
        // Switches to English, then back to Chinese, checking a known text and the default QLocale
        // each time. In Chinese, UiText gives the UTF-8 source text unchanged.
        QVERIFY(InstallUiLanguage(UiLanguage::English));
        QCOMPARE(CurrentUiLanguage(), UiLanguage::English);
        QCOMPARE(UiText(kPasswordSet), QStringLiteral("Password set."));
        QCOMPARE(QLocale().language(), QLocale::English);
        QVERIFY(InstallUiLanguage(UiLanguage::Chinese));
        QCOMPARE(UiText(kPasswordSet), QString::fromUtf8(kPasswordSet));
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
