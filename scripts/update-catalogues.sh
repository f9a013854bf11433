#!/usr/bin/env bash
# Brings the meeting library's catalogues (meeting/core/app/translations/*.ts) up to date
# with the texts of the sources through Qt's lupdate: new texts join unfinished, texts
# gone from the sources leave. The build turns the catalogues into "Res/Parley_<lang>.qm"
# beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -locations none -no-obsolete meeting \
  -ts meeting/core/app/translations/Parley_zh_CN.ts meeting/core/app/translations/Parley_en_US.ts
