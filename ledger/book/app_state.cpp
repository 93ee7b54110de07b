#include "ledger/book/app_state.h"

void ReleaseAppState(AppState& state) {
    // Overwrite the password's characters so they do not linger in freed memory.
    state.ledgerPassword.fill(QChar(0));
    state.ledgerPassword.clear();
    state.ledgerPassword.squeeze();
    state.dataDirectory.clear();
    state.fileName.clear();
}

QString ledgerPath(const AppState& state) {
    return state.dataDirectory + state.fileName;
}
