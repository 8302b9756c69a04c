// Warnings on where the track replay puts the records: an object in a cell
// the scenario's stamps overwrite, a stop point on another object's cell, sign
// texts in the table's station entries.
#pragma once

#include <vector>

#include "tools/analysis/diagnostic.h"
#include "tools/analysis/track_replay.h"

namespace lorvena {

// Warnings for what lands where the author cannot mean it: an object in the
// first cell (its values overwritten by the scenario's stamps), a station
// stop point on another object's cell.
std::vector<Diagnostic> cell_warnings(const TrackReplay& replay);

// Warnings for sign texts that the table stores where stations belong: the
// texts fill the entries from 80 down, and only the stations' own count
// stops them (error 10), so without stations the 80th text takes entry 1,
// the first station's, and the 81st entry 0, which the table keeps empty.
std::vector<Diagnostic> table_warnings(const TrackReplay& replay);

}  // namespace lorvena
