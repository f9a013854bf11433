// Where transfer files live: the folder "Tmp/Share/" of the program directory holds
// upload copies (".cld"), partial downloads (".td") and their state files (".td.cfg").
// Each name carries the file's name and a tag made from the transfer id and the path,
// so two transfers of equal names never share a file and a download finds its own
// files again in a later run; an upload copy's tag also holds the number of the job
// that makes it, so a job given up never writes over the copy of the job after it.
#pragma once

#include "meeting/core/modules/TransFileID.h"

#include <QString>

// With a trailing "/"; made with its parents when missing.
QString transferFolder();
// folder + "<name>.<tag>" where the tag is 16 hexadecimal digits; a job number other
// than 0 goes into the tag too.
QString transferBaseName(const TransFileID& fileID, const QString& path, quint64 job = 0);
QString transferCopyPath(const TransFileID& fileID, const QString& srcFile, quint64 job);
