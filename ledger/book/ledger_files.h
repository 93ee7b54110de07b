#pragma once

#include <QFileDevice>
#include <QString>

// Files the program writes in place of others: a temporary name beside the target, a rename
// over it, and the leftovers of a run that was killed half-way.

// A free name ".<target name>.<random>.part" beside target, so the final rename stays on one
// file system. Such a file is ours and half-written until it is renamed.
QString PartFileBeside(const QString& target);
// True for a name PartFileBeside makes (or its SQLite journal); for targetName, only its own.
bool IsOurPartFile(const QString& fileName, const QString& targetName = QString());
// Removes the part files (of targetName only, when given) a killed run left in folder.
void RemoveStalePartFiles(const QString& folder, const QString& targetName = QString());
// Renames from over to in one step (replacing a file there); false when it could not.
bool RenameOver(const QString& from, const QString& to);
// Where a write to path really goes: the file a link points to (followed to its end), else path.
QString WriteTargetOf(const QString& path);

// Makes a new part file for target, readable by its owner only, or with target's own mode when
// target exists (so a file replaced keeps the mode its owner gave it). Stale part files of the
// same target, left by a killed run, are removed first. False with error text on failure.
bool CreatePartFile(const QString& target, QString& part, QString& error);
// Flushes an open file's bytes to the disk.
bool SyncToDisk(QFileDevice& file);
// Writes bytes as the whole of the file path names, as every export does: a part file made by
// CreatePartFile beside the file a link at path points to (the link stays as it was made), synced,
// then renamed over it. A failure leaves any earlier file untouched and no part file; error
// then holds the system's words.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error);
