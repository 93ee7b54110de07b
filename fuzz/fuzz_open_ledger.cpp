// Opens arbitrary bytes as a ledger, without and with a password, reads every field of every
// record, and checks that a file that fails to open is left byte-for-byte as it was.

#include "platform/record_file_engine.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void readEverything(RecordFileEngine& engine) {
    std::size_t total = 0;
    for (int f = 0; f <= engine.fieldCount() + 1; ++f)
        total += std::size_t(engine.fieldName(f).size());
    for (int r = 1; r <= engine.recordCount(); ++r) {
        if (!engine.goToRecord(r) || engine.currentRecordNumber() != r)
            std::abort();
        engine.isMarkedDeleted();
        for (int f = 0; f <= engine.fieldCount() + 1; ++f)
            total += std::size_t(engine.readField(f).bytes.size());
    }
    if (engine.goToRecord(engine.recordCount() + 1))
        std::abort();
    (void)total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("orvandel-fuzz-%1.edb").arg(qint64(getpid())));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    for (const QString& password : {QString(), QStringLiteral("fuzz")}) {
        QFile::remove(path + QStringLiteral("-journal"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
                return 0;
        }
        engine.isProtected(path);
        if (engine.openFile(path, password)) {
            readEverything(engine);
            engine.checkIntegrity();
            engine.closeCurrentFile();
        } else if (readAll(path) != input) {
            std::abort(); // a file that failed to open was changed
        }
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    return 0;
}
