#include "app/app_lifecycle.h"

#include "app/app_texts.h"
#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/setup/setup.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QLineEdit>

namespace {

// Shared by the close query and the menu item; only the question differs.
void ConfirmAndExit(Program& p, const char* question) {
    const int answer = p.toolkit.messageBox(ShownText::fromTranslated(AppText(question)), kBoxOkCancelQuestion,
                                            UiShown(kConfirmTitle));
    if (answer != kButtonOk)
        return;
    p.ledger.close();
    p.toolkit.endProgram(0);
}

} // namespace

void InitialiseMainWindow(Program& p) {
    p.window.focusField(MainWindow::Field::Reason);
    if (!OpenLedger(p.state, p.ledger, p.toolkit, p.runDirectory))
        return;
    BuildListColumns(p);
    RefillLedgerList(p);
    // Last, once the window is up: what start-up asks before keeps its order.
    OfferDueOccurrencesSoon(p);
}

bool ConfirmWindowClose(Program& p) {
    ConfirmAndExit(p, kExitQuestionClose);
    return false;
}

void ExitProgram(Program& p) {
    ConfirmAndExit(p, kExitQuestionMenu);
}

void CloseLedgerOnDestroy(Program& p) {
    p.ledger.close();
}
