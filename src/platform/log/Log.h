// The engine log: information, warning and error lines to stderr and to log.txt in the data
// directory. Text is UTF-8 and passes through unchanged; error lines are counted.
#pragma once
#include <string>
#include <string_view>

namespace wf {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {
void Debug(std::string_view line);
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Opens (appends to) log.txt in the given folder; before this, lines go to stderr only.
bool OpenFile(const std::string& directory);
void CloseFile();
// Lines below this level are dropped (default Info).
void SetMinLevel(LogLevel level);
// Mutes the stderr copy (tests that provoke errors on purpose).
void SetEchoToStderr(bool on);
int ErrorCount();
int WarningCount();
void ResetCounts();
}  // namespace Log

}  // namespace wf
