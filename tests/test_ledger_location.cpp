/*
 * Tests how the ledger folder is chosen, prepared and turned into a file path. FakeProbe replaces
 * FolderProbe with two sets of paths, so the choice logic can see any writability, even when the
 * tests run as root. The choice test feeds each table row to ChooseLedgerLocation and compares the
 * place and folder it returns. The other tests use the real probe and QTemporaryDir folders to
 * check installed-layout detection, the help page path, the permissions of created folders and the
 * file path layout.
 */
#include "ledger/book/ledger_location.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file system described by two lists, so writability can be anything even for root.
class FakeProbe : public FolderProbe {
public:
    // The lists become sets, so duplicate paths collapse.
    FakeProbe(const QStringList& folders, const QStringList& writable)
        : folders_(folders.begin(), folders.end()), writable_(writable.begin(), writable.end()) {}
    bool isFolder(const QString& path) const override { return folders_.contains(path); }
    // A path counts as writable only when it is also listed as a folder, so a writable entry that
    // is not a folder is ignored.
    bool canCreateFilesIn(const QString& path) const override {
        return folders_.contains(path) && writable_.contains(path);
    }

private:
    QSet<QString> folders_;
    QSet<QString> writable_;
};

// Passed as the user data folder in almost every row, so a row that falls back to it shows that
// value as its expected folder.
const QString kUserData = QStringLiteral("/home/mei/.local/share/Orvandel");

// Read, write and execute for the owner only: the permissions the created folders must have.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QFile::Permissions ownerGroupOther(const QString& path) {
    // Only the owner, group and other bits: Qt also reports the "user" bits for the caller.
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

class TestLedgerLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void installedLayoutOnDisk();
    void realProbeTriesAWrite();
    void preparedFoldersAreOwnerOnly_data();
    void preparedFoldersAreOwnerOnly();
    void programFolderIsLeftToTheStore();
    void ledgerFilePath();
};

// Each row gives the program folder, the folders that exist, the writable ones, the user data
// folder, the --data-dir value, and the expected place and folder.
void TestLedgerLocation::choice_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QString>("userData");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<LedgerPlace>("place");
    QTest::addColumn<QString>("folder");

    const QString usb = QStringLiteral("/media/mei/USB/Orvandel");
    // The date subfolder below the portable folder. The rows below show that once it exists, its
    // writability decides the choice rather than the parent's.
    const QString usbDate = usb + QStringLiteral("/date");
    QTest::newRow("portable, writable") << usb << QStringList{usb} << QStringList{usb} << kUserData
                                        << QString() << LedgerPlace::BesideProgram << usb;
    // Only the date folder is writable, yet the ledger stays beside the program.
    QTest::newRow("portable, its date folder writable")
        << usb << QStringList{usb, usbDate} << QStringList{usbDate} << kUserData << QString()
        << LedgerPlace::BesideProgram << usb;
    QTest::newRow("portable, cannot be written") << usb << QStringList{usb} << QStringList{} << kUserData
                                                 << QString() << LedgerPlace::UserDataFolder << kUserData;
    // Here the parent is writable but its existing date folder is not, so the choice falls back to
    // the user data folder.
    QTest::newRow("portable, its date folder cannot be written")
        << usb << QStringList{usb, usbDate} << QStringList{usb} << kUserData << QString()
        << LedgerPlace::UserDataFolder << kUserData;
    // A writable folder named bin with no share sibling stays portable, so the name alone does not
    // make an installed layout.
    QTest::newRow("portable folder named bin, nothing in share")
        << QStringLiteral("/home/mei/tools/bin") << QStringList{QStringLiteral("/home/mei/tools/bin")}
        << QStringList{QStringLiteral("/home/mei/tools/bin")} << kUserData << QString()
        << LedgerPlace::BesideProgram << QStringLiteral("/home/mei/tools/bin");

    // Installed copies use the user's data folder even when root could write beside them.
    const QStringList usr{QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/orvandel")};
    // Writable for root, yet the expected place is the user data folder.
    QTest::newRow("installed in /usr") << QStringLiteral("/usr/bin") << usr << usr << kUserData << QString()
                                       << LedgerPlace::UserDataFolder << kUserData;
    const QStringList local{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/share/orvandel")};
    QTest::newRow("installed in /usr/local, not writable")
        << QStringLiteral("/usr/local/bin") << local << QStringList{} << kUserData << QString()
        << LedgerPlace::UserDataFolder << kUserData;
    // An unpacked tree under a temporary folder still counts as installed, so the layout is
    // recognised by its bin and share shape rather than by a fixed prefix.
    const QStringList unpacked{QStringLiteral("/tmp/x/usr/bin"), QStringLiteral("/tmp/x/usr/share/orvandel")};
    QTest::newRow("unpacked package") << QStringLiteral("/tmp/x/usr/bin") << unpacked << unpacked << kUserData
                                      << QString() << LedgerPlace::UserDataFolder << kUserData;

    QTest::newRow("--data-dir beats a writable portable folder")
        << usb << QStringList{usb} << QStringList{usb} << kUserData << QStringLiteral("/srv/books")
        << LedgerPlace::ChosenFolder << QStringLiteral("/srv/books");
    // The chosen path with a dot segment and a trailing slash comes back normalised.
    QTest::newRow("--data-dir beats an installed layout")
        << QStringLiteral("/usr/bin") << usr << usr << kUserData << QStringLiteral("/srv/books/./2026/")
        << LedgerPlace::ChosenFolder << QStringLiteral("/srv/books/2026");
    // With no user data folder to fall back to, an unwritable portable folder is still chosen.
    QTest::newRow("no user data folder: stays beside the program")
        << usb << QStringList{usb} << QStringList{} << QString() << QString() << LedgerPlace::BesideProgram
        << usb;
}

void TestLedgerLocation::choice() {
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, writable);
    QFETCH(QString, userData);
    QFETCH(QString, chosen);
    QFETCH(LedgerPlace, place);
    QFETCH(QString, folder);

    const LedgerLocation where =
        ChooseLedgerLocation(program, userData, chosen, FakeProbe(folders, writable));
    QCOMPARE(where.place, place);
    QCOMPARE(where.folder, folder);
}

void TestLedgerLocation::installedLayoutOnDisk() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    // Before the share folder exists, the bin folder alone gives an empty result.
    QCOMPARE(InstalledDataFolder(bin), QString());

    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/share/orvandel")));
    QCOMPARE(InstalledDataFolder(bin), root.filePath(QStringLiteral("usr/share/orvandel")));
    // A trailing slash on the bin path gives the same share folder.
    QCOMPARE(InstalledDataFolder(bin + QStringLiteral("/")),
             root.filePath(QStringLiteral("usr/share/orvandel")));
    // The same share folder beside a folder that is not bin is no installed layout.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("usr/tools")));
    QCOMPARE(InstalledDataFolder(root.filePath(QStringLiteral("usr/tools"))), QString());

    // The help page follows: beside a program in a folder of its own, in share when installed.
    QCOMPARE(HelpPageFile(bin), root.filePath(QStringLiteral("usr/share/orvandel/help.html")));
    QCOMPARE(HelpPageFile(root.filePath(QStringLiteral("usr/tools"))),
             root.filePath(QStringLiteral("usr/tools/help.html")));
}

// The real probe must create a trial file to answer, and must remove it. The emptiness check
// includes hidden entries, so a leftover dot-file would also fail the test.
void TestLedgerLocation::realProbeTriesAWrite() {
    QTemporaryDir dir;
    const FolderProbe probe;
    QVERIFY(probe.isFolder(dir.path()));
    QVERIFY(probe.canCreateFilesIn(dir.path()));
    QVERIFY2(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             "the trial file must not stay behind");
    // A missing path and a plain file are both reported as neither folder nor writable.
    const QString missing = dir.filePath(QStringLiteral("missing"));
    QVERIFY(!probe.isFolder(missing));
    QVERIFY(!probe.canCreateFilesIn(missing));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!probe.isFolder(plain.fileName()));
    QVERIFY(!probe.canCreateFilesIn(plain.fileName()));
}

void TestLedgerLocation::preparedFoldersAreOwnerOnly_data() {
    QTest::addColumn<LedgerPlace>("place");
    QTest::newRow("user data folder") << LedgerPlace::UserDataFolder;
    QTest::newRow("--data-dir") << LedgerPlace::ChosenFolder;
}

void TestLedgerLocation::preparedFoldersAreOwnerOnly() {
    QFETCH(LedgerPlace, place);
    QTemporaryDir home;
    // Neither share nor the ledger folder exists yet, so preparing must create share, the ledger
    // folder and its date subfolder.
    const QString share = home.filePath(QStringLiteral(".local/share"));
    const QString folder = share + QStringLiteral("/Orvandel");
    QVERIFY(PrepareLedgerFolder({place, folder}));
    for (const QString& made : QStringList{share, folder, folder + QStringLiteral("/date")}) {
        QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
        // Compared through ownerGroupOther, so the caller's user bits do not affect the result.
        QCOMPARE(ownerGroupOther(made), kOwnerOnly);
    }
    // Once there, a second start finds them and changes nothing.
    QVERIFY(QFile::setPermissions(folder, kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(PrepareLedgerFolder({place, folder}));
    QCOMPARE(ownerGroupOther(folder), kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup);

    // A folder that cannot be made is reported.
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be created, so preparing returns false.
    QVERIFY(!PrepareLedgerFolder({place, blocker.fileName() + QStringLiteral("/Orvandel")}));
}

void TestLedgerLocation::programFolderIsLeftToTheStore() {
    QTemporaryDir program;
    // Beside the program, preparing succeeds and creates nothing, not even the date subfolder.
    QVERIFY(PrepareLedgerFolder({LedgerPlace::BesideProgram, program.path()}));
    QVERIFY(QDir(program.path()).isEmpty());
}

void TestLedgerLocation::ledgerFilePath() {
    // The file path is the folder plus date/savedat.edb in native separators.
    QCOMPARE(LedgerFilePath({LedgerPlace::UserDataFolder, kUserData}),
             QDir::toNativeSeparators(kUserData + QStringLiteral("/date/savedat.edb")));
    // A trailing slash on the folder does not produce a doubled separator.
    QCOMPARE(LedgerFilePath({LedgerPlace::BesideProgram, QStringLiteral("/media/USB/")}),
             QDir::toNativeSeparators(QStringLiteral("/media/USB/date/savedat.edb")));
}

QTEST_GUILESS_MAIN(TestLedgerLocation)
#include "test_ledger_location.moc"
