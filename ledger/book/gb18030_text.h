#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text of GB18030 bytes (the ledger file's encoding), at most maxChars UTF-16 units of it
// (negative: all). Two-byte characters come from a table made once, the rest from the codec;
// the result equals the codec's decoding of the whole. Returns true when the text was longer.
bool DecodeGb18030(QByteArrayView bytes, qsizetype maxChars, QString& out);

// Bytes the text takes in the ledger file's encoding: a Chinese character counts 2.
int Gb18030Length(QStringView text);
