#pragma once

// Zip archives for the import tests: written part by part through libzip, and read back part
// by part, so a test can build a workbook (or a broken one) and look inside an exported one.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

// A zip holding the parts given, in order, each deflated (or stored when `store` is set). Built in
// a file at scratchPath, which is left behind for the test's folder to remove.
inline QByteArray MakeZip(const QString& scratchPath, const QList<QPair<QString, QByteArray>>& parts,
                          bool store = false) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(scratchPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return QByteArray();
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return QByteArray();
        }
        zip_set_file_compression(zip, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return QByteArray();
    }
    QFile file(scratchPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One part of the zip file at path, inflated; empty when there is no such part.
inline QByteArray ZipPart(const QString& path, const char* name) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return QByteArray();
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(zip, name, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* file = zip_fopen(zip, name, 0)) {
            bytes.resize(qsizetype(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return bytes;
}
