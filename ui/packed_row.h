#pragma once

#include <QByteArrayView>

// One row's texts packed into a single run of bytes: a varint segment count, then per segment a
// varint length followed by its bytes. A million rows then cost no allocation of their own.
class PackedRow {
public:
    explicit PackedRow(const char* data) : m_data(data) {}

    int segmentCount() const;
    QByteArrayView segment(int index) const; // empty when there is no such segment
    qsizetype size() const;                  // bytes taken, header included

    static qsizetype packedSize(const QByteArrayView* parts, int count);
    // Writes the parts at out, which has room for packedSize(); returns the end.
    static char* write(char* out, const QByteArrayView* parts, int count);

private:
    const char* m_data;
};
