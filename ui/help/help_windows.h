#pragma once

#include <QDialog>

struct Program;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTextBrowser;

// The help page shipped inside the program, in a window of its own with a search line: it reads
// the same on a desktop that has no browser to open the support page with.
class HelpDocumentWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpDocumentWindow(QWidget* parent);

    // Moves to the next (or previous) place the search text occurs, wrapping round; false and a
    // note under the page when it occurs nowhere.
    bool findText(bool backwards = false);

    QLineEdit* 查找编辑框 = nullptr;
    QTextBrowser* 帮助文档浏览框 = nullptr;
    QLabel* 查找结果标签 = nullptr;
};

// Every key the program knows, in one table.
class ShortcutTableWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutTableWindow(QWidget* parent);
    QTableWidget* 快捷键表格 = nullptr;
};

// Where the help page lives inside the program.
QString HelpDocumentAddress();

void ShowHelpDocument(Program& p);
void ShowShortcutTable(Program& p);
