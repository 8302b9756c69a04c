/*
 * Turns where the track replay put each record into warnings. cell_warnings scans every cell write
 * of every placed record, and table_warnings counts sign texts down the table's entries. Both only
 * read the replay, and each record's own lint places the diagnostic at that record's offset.
 */
#include "tools/diagnosing/placement_warnings.h"

#include "compiler/model.h"
#include "tools/text/messages.h"

namespace lorvena {

using namespace cell_kind;

std::vector<Diagnostic> cell_warnings(const TrackReplay& replay) {
  std::vector<Diagnostic> out;
  for (const PlacedRecord& p : replay.records()) {
    for (size_t i = 0; i < p.placement.writes.size(); ++i) {
      const CellWrite& w = p.placement.writes[i];
      // A write to cell 1 is told only when it has a kind and both its parameters are 0; the
      // message suggests first_free_position for the record.
      if (w.cell == 1 && w.kind != kNone && w.param1 == 0 && w.param2 == 0)
        out.push_back(p.lint->at(p.record->offset, Severity::kWarning, Check::kReservedCell,
                                 trf("{0} lands in the first cell of the track, which the scenario's stamps "
                                     "overwrite; place it at {1} m or later",
                                     record_name(*p.lint, *p.record), first_free_position(*p.record))));
      if (w.kind != kStationStop) continue;
      // For a station stop point, occupant gives the other record on that cell, or null. The
      // warning goes at the station's record and a note at the replaced one.
      const PlacedRecord* other = replay.occupant(w.cell, p.record, i, {});
      if (other == nullptr) continue;
      out.push_back(p.lint->at(p.record->offset, Severity::kWarning, Check::kOverwritten,
                               trf("{0}: its stop point replaces the {1}", record_name(*p.lint, *p.record),
                                   record_name(*other->lint, *other->record))));
      out.push_back(other->lint->at(other->record->offset, Severity::kNote, Check::kOverwritten,
                                    std::string(tr("the object replaced by the station's stop point"))));
    }
  }
  return out;
}

std::vector<Diagnostic> table_warnings(const TrackReplay& replay) {
  std::vector<Diagnostic> out;
  int64_t entry = kFirstSignSlot;
  for (const PlacedRecord& p : replay.records()) {
    if (p.record->format->heading != "cartello_indicatore" || !p.placement.unstorable.empty()) continue;
    // The n-th storable sign gets entry kFirstSignSlot - n + 1. The first sign gets
    // kFirstSignSlot, and sign number kFirstSignSlot - 1 gets entry 2 with no warning. The next
    // gets entry 1, the first station's, and the one after that gets entry 0. Skipped records take
    // no entry.
    int64_t here = entry--;
    if (here > 1) continue;
    std::string_view pattern = here == 1 ? N_("{0}: its text goes into table entry {1}, the first station's entry; "
                                              "at most {2} sign texts fit above the stations")
                                         : N_("{0}: its text goes into table entry {1}, which the table keeps empty; "
                                              "at most {2} sign texts fit above the stations");
    out.push_back(p.lint->at(p.record->offset, Severity::kWarning, Check::kTableFull,
                             trf(pattern, record_name(*p.lint, *p.record), here, kFirstSignSlot - 1)));
  }
  return out;
}

}  // namespace lorvena
