#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The status bar: parts 0 to 3 are 160 px wide, part 4 takes the rest.
class StatusBarParts final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarParts(QWidget* parent = nullptr);
    void setPartText(int part, const QString& text);
    QString partText(int part) const;
    int partCount() const { return int(m_parts.size()); }
    QLabel* part(int index) const { return m_parts.value(index); }

private:
    QList<QLabel*> m_parts;
};
