#pragma once

#include <QString>

inline constexpr char kImportPreviewRssOption[] = "--import-preview-rss";

// How far the peak memory of a process grows when the import preview opens from the window on
// csvFile (a CSV of the ledger's own entries), over the window with its list filled: line
// import_preview_rss, measured in a child process of its own.
void BenchImportPreviewRss(const QString& seed, int records, const QString& csvFile);
// The child process's part; prints the line.
int ImportPreviewRssChild(const QString& seed, int records, const QString& csvFile);
