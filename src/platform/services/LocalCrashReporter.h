// LocalCrashReporter: writes each report as a JSON file in <data>/crashes/ (mode 0600, written to
// a temporary name and renamed, so a report is whole or absent). Past a per-run cap reports are
// only counted, so an error repeated every frame cannot fill the disk.
#pragma once
#include <cstdint>
#include <string>

#include "platform/services/ICrashReporter.h"

namespace wf {

class LocalCrashReporter final : public ICrashReporter {
 public:
  // An empty data directory keeps reports in memory (counted only).
  LocalCrashReporter(const std::string& dataDirectory, int maxReportsPerRun);

  void RecordNonFatal(const std::string& type, const std::string& message, const std::string& where) override;
  void RecordFatal(const std::string& type, const std::string& message, const std::string& where) override;

  // Context stamped on later reports.
  void SetFrame(uint64_t frame) { _frame = frame; }

  const std::string& directory() const { return _directory; }
  int nonFatalCount() const { return _nonFatal; }
  int fatalCount() const { return _fatal; }
  int writtenCount() const { return _written; }

 private:
  void Record(bool fatal, const std::string& type, const std::string& message, const std::string& where);

  std::string _directory;  // <data>/crashes, or empty
  int _maxReports;
  uint64_t _frame = 0;
  int _nonFatal = 0, _fatal = 0, _written = 0;
};

}  // namespace wf
