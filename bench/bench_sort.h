#pragma once

#include <QString>

// The list sorted by a title click on the reason column (texts in pinyin order, the dearest
// kind of key), from the described order: line sort.
void BenchSort(const QString& work, const QString& seed, int records, int runs);
