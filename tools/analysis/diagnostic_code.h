// The short stable code of each diagnostic: an error the compile records
// ("E16", by its number), an error the tool finds itself ("E-no-speed") or a
// warning ("W-off-step"). Authors filter on the texts: change none of them.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorvena {

// The tool's own codes, each with its text in diagnostic_code.cpp.
enum class Check : uint8_t {
  kUnknownKeyword,
  kKeywordCase,
  kWrongSection,
  kUnknownSection,
  kHeaderIsRecord,
  kNoGeneral,
  kExtraField,
  kTextComma,
  kQuote,
  kMissingComma,
  kSpansLines,
  kDividerKeyword,
  kEncoding,
  kOffStep,
  kRange,
  kPastEnd,
  kTime,
  kOrder,
  kReservedCell,
  kOverwritten,
  kTableFull,
  kNoStartSpeed,
  kNoStartAdhesion,
  kCurveSide,
  kTimesBackwards,
  kClockLate,
  kStationPastEnd,
  kReferenceDropped,
  kReferencePosition,
  kLengthInKm,
  kApproachOverwritten,
  kCommentComma,
  kSlowdownSpeed,
  kGradient,
  kNameControl,
  kTimetable,
  kSlowdownBraking,
  kMisspeltKeyword,
  kNoSpeed,
  kNoAdhesion,
  kSlowdownStop,
  kStopNoSpeed
};

class DiagnosticCode {
 public:
  constexpr DiagnosticCode() = default;
  constexpr DiagnosticCode(Check check) : kind_(Kind::kCheck), check_(check) {}  // NOLINT: a code is its check
  static constexpr DiagnosticCode compile_error(int32_t number) {
    DiagnosticCode c;
    c.kind_ = Kind::kCompileError;
    c.number_ = number;
    return c;
  }

  constexpr bool empty() const { return kind_ == Kind::kNone; }
  constexpr bool is_compile_error() const { return kind_ == Kind::kCompileError; }
  constexpr bool is_check() const { return kind_ == Kind::kCheck; }
  // Only for a compile error, and a check.
  constexpr int32_t error_number() const { return number_; }
  constexpr Check check() const { return check_; }
  // An error the tool finds ("E-no-speed"), not one the compile records.
  bool is_tool_error() const;
  // "E16", "W-off-step"; "" for no code.
  std::string text() const;

  friend constexpr bool operator==(const DiagnosticCode&, const DiagnosticCode&) = default;
  friend constexpr auto operator<=>(const DiagnosticCode&, const DiagnosticCode&) = default;

 private:
  enum class Kind : uint8_t { kNone, kCompileError, kCheck };
  Kind kind_ = Kind::kNone;
  Check check_ = Check::kUnknownKeyword;
  int32_t number_ = 0;
};

// The text of a check: "W-off-step".
std::string_view check_text(Check check);

}  // namespace lorvena
