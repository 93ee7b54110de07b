#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Type code of a field that holds a byte string; the only kind the ledger uses.
inline constexpr int kByteStringField = 11;

struct FieldDescriptor {
    QString name;
    int typeCode = kByteStringField;
    int maxLength = 20; // recorded, never enforced: cutting a value would lose data
};

// A field's value together with its stored type. An absent value has type 0.
struct FieldValue {
    int type = 0;
    QByteArray bytes;
};

using RecordValues = QList<QByteArray>;
