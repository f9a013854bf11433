// The presenter's play list file, "MediaList.ini": one section "Media" with "Amount" and
// the keys "0" .. "Amount - 1", each the full path of one file in list order.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace medialist {

// A value is read back cut to this many bytes.
constexpr size_t kMaxValueBytes = 4095;

// The paths of the file, in order; empty entries skipped, duplicates kept.
QStringList load(const QString& file);
// The same from the section's "key=value" lines. An "Amount" that is no decimal number
// counts as 0; one beyond the keys present only reads empty entries.
QStringList entriesOf(const std::vector<std::string>& sectionLines);
// Replaces the file with these paths (also when there are none); false when it cannot be
// written, the old file then stays as it was.
bool save(const QString& file, const QStringList& paths);

} // namespace medialist
