#pragma once

// Walks a window once the interface speaks English and collects every text a person could see
// or hear (titles, labels, buttons, menus, tabs, boxes, lists, headers, tool tips, accessible
// names) that still holds Chinese. Texts the user stored (a reason, a category name) are passed
// as allowed and taken out before the check.

#include "ui/window/ui_language.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace englishwalk {

// Han characters, and the full-width punctuation that only Chinese text uses.
inline bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF01 && u <= 0xFF60))
            return true;
    }
    return false;
}

class Walk {
public:
    explicit Walk(QStringList allowed = {}) : m_allowed(std::move(allowed)) {
        // The language menu names Chinese in Chinese, by design.
        m_allowed << QStringLiteral("中文");
        std::sort(m_allowed.begin(), m_allowed.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    void check(const QString& where, const QString& text) {
        QString rest = text;
        for (const QString& a : std::as_const(m_allowed))
            rest.remove(a);
        if (HasChinese(rest))
            m_found << where + QStringLiteral(": ") + text;
    }

    void model(const QString& where, const QAbstractItemModel* m, const QModelIndex& parent = {}, int depth = 0) {
        if (!m || depth > 4)
            return;
        if (!parent.isValid()) {
            for (int c = 0; c < m->columnCount(); ++c) {
                check(where + QStringLiteral(" header"), m->headerData(c, Qt::Horizontal).toString());
                check(where + QStringLiteral(" header tip"), m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        }
        const int rows = std::min(m->rowCount(parent), 500);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                check(where + QStringLiteral(" cell"), i.data(Qt::DisplayRole).toString());
                check(where + QStringLiteral(" cell tip"), i.data(Qt::ToolTipRole).toString());
                check(where + QStringLiteral(" cell name"), i.data(Qt::AccessibleTextRole).toString());
                if (c == 0)
                    model(where, m, i, depth + 1);
            }
        }
    }

    void action(const QString& where, const QAction* a) {
        if (a->isSeparator())
            return;
        check(where + QStringLiteral(" action"), a->text());
        check(where + QStringLiteral(" action tip"), a->toolTip());
        check(where + QStringLiteral(" action status tip"), a->statusTip());
        if (const QMenu* sub = a->menu()) {
            check(where + QStringLiteral(" menu"), sub->title());
            for (const QAction* s : sub->actions())
                action(where + QStringLiteral("/") + sub->title(), s);
        }
    }

    void widget(const QWidget* w) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + w->objectName();
        if (w->isWindow())
            check(where + QStringLiteral(" title"), w->windowTitle());
        check(where + QStringLiteral(" tip"), w->toolTip());
        check(where + QStringLiteral(" status tip"), w->statusTip());
        check(where + QStringLiteral(" what's this"), w->whatsThis());
        check(where + QStringLiteral(" accessible name"), w->accessibleName());
        check(where + QStringLiteral(" accessible description"), w->accessibleDescription());
        if (auto* l = qobject_cast<const QLabel*>(w))
            check(where, l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            check(where, b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w))
            check(where, g->title());
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            check(where, e->text());
            check(where + QStringLiteral(" placeholder"), e->placeholderText());
        }
        if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) {
            check(where, e->toPlainText());
            check(where + QStringLiteral(" placeholder"), e->placeholderText());
        }
        if (auto* e = qobject_cast<const QTextEdit*>(w)) {
            check(where, e->toPlainText());
            check(where + QStringLiteral(" placeholder"), e->placeholderText());
        }
        if (auto* p = qobject_cast<const QProgressBar*>(w))
            check(where, p->text());
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(where + QStringLiteral(" item"), c->itemText(i));
            check(where + QStringLiteral(" placeholder"), c->placeholderText());
        }
        if (auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                check(where + QStringLiteral(" tab"), t->tabText(i));
                check(where + QStringLiteral(" tab tip"), t->tabToolTip(i));
            }
        }
        if (auto* v = qobject_cast<const QAbstractItemView*>(w))
            model(where, v->model());
        if (auto* m = qobject_cast<const QMenu*>(w))
            check(where + QStringLiteral(" menu"), m->title());
        for (const QAction* a : w->actions())
            action(where, a);
    }

    void tree(const QWidget* root) {
        widget(root);
        for (const QWidget* w : root->findChildren<QWidget*>())
            widget(w);
    }

    const QStringList& found() const { return m_found; }

private:
    QStringList m_allowed;
    QStringList m_found;
};

// Every text in root and below that still holds Chinese, apart from the allowed (user) texts.
inline QStringList ChineseTextsIn(const QWidget* root, const QStringList& allowed = {}) {
    Walk walk(allowed);
    walk.tree(root);
    return walk.found();
}

// Every box a scripted run showed (ScriptedToolkit::shown) whose text or title still holds
// Chinese, apart from the allowed (user) texts.
template <typename Shown>
QStringList ChineseTextsShown(const QList<Shown>& shown, const QStringList& allowed = {}) {
    Walk walk(allowed);
    for (const Shown& box : shown) {
        walk.check(QStringLiteral("box"), box.text);
        walk.check(QStringLiteral("box title"), box.title);
    }
    return walk.found();
}

} // namespace englishwalk

// In a test, after the application object exists: the interface speaks English from here on.
// QVERIFY(InstallUiLanguage(UiLanguage::English)); and back with UiLanguage::Chinese.
