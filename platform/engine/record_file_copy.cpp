#include "platform/engine/record_file_engine_impl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A ledger replaced or written by another program while open (a sync tool brings the other
// computer's version): the check before every write, and the copy of the engine's own version
// that keeps a refused change.

void RecordFileEngine::Impl::stampFile() {
    stamp = StampOfPath(path);
    headerSize = 0;
    std::int64_t size = 0;
    if (db.readMainFile(size, header.data(), int(header.size())))
        headerSize = size;
}

bool RecordFileEngine::Impl::unchanged() const {
    const FileStamp now = StampOfPath(path);
    // The path's file against the one the connection holds (device and file number), and against
    // the one stamped at the open or the last commit.
    if (!now.sameFile(stamp) || db.mainFileMoved() == 1)
        return fail(EngineError::Replaced, QStringLiteral("another file is at ") + path);
    // In exclusive locking mode SQLite does not read the header again by itself: the change
    // counter, the page count and the size tell a write by another program, and so does the
    // time, should it have left those as they were.
    std::array<unsigned char, 100> head{};
    std::int64_t size = 0;
    if (!db.readMainFile(size, head.data(), int(head.size())) || size != headerSize || head != header ||
        now.modifiedNs != stamp.modifiedNs)
        return fail(EngineError::ChangedOutside, QStringLiteral("another program wrote to ") + path);
    return true;
}

bool RecordFileEngine::checkUnchanged() const {
    if (!d->requireOpen() || !d->unchanged())
        return false;
    d->succeed();
    return true;
}

bool RecordFileEngine::Impl::writeOwnVersion(const QString& temp) {
    SqlConnection out;
    int rc = out.open(temp, connectionOptions(ConnectionUse::NewFile, vfs, synchronous));
    if (rc == SQLITE_OK)
        rc = out.execute("PRAGMA application_id=1330796108");
    if (rc == SQLITE_OK)
        rc = writeNewLedger(out, fields, formatVersion, {}, ledgerId);
    if (rc != SQLITE_OK)
        return fail(errorForSqlite(rc, EngineError::WriteFailed), out.errorMessage(rc));
    // The steps that write the open file write the copy while it stands in the connection's place.
    struct Swapped {
        SqlConnection& a;
        SqlConnection& b;
        Swapped(SqlConnection& a, SqlConnection& b) : a(a), b(b) { a.swap(b); }
        ~Swapped() { a.swap(b); }
    } swapped(db, out);
    ScopedTransaction tx(db, ScopedTransaction::Immediate);
    if (!tx.begun())
        return failSqlite(tx.resultCode(), EngineError::WriteFailed);
    Digest acc{};
    const SecretKey* mac = macActive() ? macKey.get() : nullptr;
    SqliteStatement insert(db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
    for (std::size_t i = 0; i < mirror.size(); ++i) {
        const std::int64_t id = mirror.idAt(i);
        const QByteArray stored = storedData(id, mirror.data(i), mirror.length(i), key.get(), formatVersion);
        insert.reset();
        insert.bindInt(1, id);
        insert.bindBlob(2, stored);
        if (!insert.run())
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
        if (mac)
            toggleTerm(acc, mac->data(), id, tagOf(stored));
    }
    QList<SideWrite> rows;
    for (int table = 0; table < kSideTableCount; ++table)
        for (const SideRow& row : side[std::size_t(table)])
            rows.append({SideTable(table), row.id, row.values, row.identity});
    if (sideTablesIn(formatVersion) && !storeSideWrites(rows, key.get(), nullptr, mac, acc))
        return false;
    // The same protection, so the copy opens with the ledger's own password.
    if (key) {
        SqliteStatement meta(db, "UPDATE meta SET salt = ?, opslimit = ?, memlimit = ?, key_check = ?");
        meta.bindBlob(1, protection.salt);
        meta.bindInt(2, std::int64_t(protection.opsLimit));
        meta.bindInt(3, std::int64_t(protection.memLimit));
        meta.bindBlob(4, protection.keyCheck);
        if (!meta.run())
            return failSqlite(meta.resultCode(), EngineError::WriteFailed);
    }
    if (mac) {
        SqliteStatement row(db, "INSERT INTO ledger_mac(write_counter, mac) VALUES(?, ?)");
        const Digest sum = ledgerMac(mac->data(), fieldsDigest, acc, writeCounter, formatVersion);
        row.bindInt(1, writeCounter);
        row.bindBlob(2, sum.data(), sum.size());
        if (!row.run())
            return failSqlite(row.resultCode(), EngineError::WriteFailed);
    }
    return tx.commit() ? true : failSqlite(tx.resultCode(), EngineError::WriteFailed);
}

bool RecordFileEngine::saveOwnCopy(const QString& copyPath, const std::function<bool(RecordFileEngine&)>& change) {
    if (!d->requireOpen())
        return false;
    const QFileInfo info(copyPath);
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess, QStringLiteral("a file already exists at ") + copyPath);
    const QString temp = unusedTemporaryName(copyPath);
    auto dropTemp = [&] {
        QFile::remove(temp); // tidying only: the failure is reported whatever these return
        QFile::remove(temp + QStringLiteral("-journal"));
        return false;
    };
    if (!createPrivateFile(temp))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create ") + temp);
    if (!d->writeOwnVersion(temp))
        return dropTemp();
    // The change goes into the copy as into any ledger: opened with the key the engine holds.
    RecordFileEngine copy(d->cost);
    copy.d->vfs = d->vfs;
    copy.d->synchronous = d->synchronous;
    copy.d->knownKey = d->key.get();
    const bool opened = copy.openFile(temp, QString());
    copy.d->knownKey = nullptr;
    const bool changed = opened && (!change || change(copy));
    const EngineError copyError = copy.lastError();
    const QString copyDetail = copy.lastErrorDetail();
    copy.closeCurrentFile();
    if (!changed) {
        d->fail(copyError == EngineError::None ? EngineError::WriteFailed : copyError, copyDetail);
        return dropTemp();
    }
    if (!QFile::rename(temp, copyPath)) {
        d->fail(EngineError::CannotAccess, QStringLiteral("cannot move the copy to ") + copyPath);
        return dropTemp();
    }
    if (!flushFolder(info.absolutePath()))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot sync the folder of ") + copyPath);
    d->succeed();
    return true;
}
