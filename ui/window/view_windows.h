#pragma once

#include <QObject>
#include <QPointer>

class FilterDialog;
class StatisticsWindow;

// The non-modal windows of 查看, held by the main window so that each is reached without a
// search through its children, and the news they share.
class ViewWindows final : public QObject {
    Q_OBJECT
public:
    explicit ViewWindows(QObject* parent) : QObject(parent) {}

    QPointer<FilterDialog> filter;        // made on first use, then hidden and shown again
    QPointer<StatisticsWindow> statistics; // while open (it goes when closed)

Q_SIGNALS:
    // After the list's filter changed (the list already shows it).
    void filterChanged();
};
