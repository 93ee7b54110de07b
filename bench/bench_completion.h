#pragma once

#include <QString>

// The reason box's completion: the first character typed on a freshly started program, which
// counts the uses of every reason once (reason_completion_first), and a keystroke after that
// (reason_completion_type), each until the list shows its suggestions.
void BenchReasonCompletion(const QString& work, const QString& seed, int records, int runs);
