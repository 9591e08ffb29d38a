#pragma once
// CheckLocales: the validator's look at data/locales/ (see toolkit/localization/
// locales_loader.h for the files).
//
// Faults: a locale file that does not load (a key given twice, a translation that is
// not a string, an unknown language...), no locale at all, a translation whose
// placeholders differ from the default locale's ("{0} pts" against "pts"), or whose
// number formats do not format a number.
// Warnings: a key of the default locale another locale lacks (it would show #key#),
// a key only another locale has, a second locale for one language or code (the
// first one wins), a .json file of the folder that the list leaves out, a default
// translation with braces that are not placeholders.
//
// The keys the layouts and their counters use are checked against the default
// locale by the layout check (layout_loader.h).

#include <filesystem>

#include "content/report.h"

namespace tilerush::content {

void CheckLocales(const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
