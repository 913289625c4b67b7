#pragma once
// Writes a whole file so that a crash or a full disk never leaves it half
// written: the bytes go to a fresh temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the old one.
// A temporary file is named after its target: the target's file name, ".",
// sixteen hexadecimal digits in four groups and ".tmp". A write stopped
// half-way (a kill) leaves one behind; the next write of the same target
// removes it (never one that a thread of this process is still writing).

#include <string>

namespace tq::platform {

// Returns false (with errorText filled, when given) if anything failed; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText = nullptr);

// Copies source over target the same way: a temporary copy beside target,
// flushed to disk, renamed over it. Same failure contract.
bool CopyFileAtomically(const std::string& source, const std::string& target, std::string* errorText = nullptr);

// Replaces out with the file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Whether the file can be read and holds exactly these bytes: a writer that
// has nothing new to say skips the write and its wait for the disk.
bool FileHolds(const std::string& path, const std::string& bytes);

// Lets a test stop a process in the middle of these writes: when a hook is
// set, it is called on the writing thread just before each step ("create",
// "write", "copy", "sync", "rename") with the step's name and the target's
// path. No hook is set unless a test sets one.
using FileStepHook = void (*)(const char* step, const std::string& path);
void SetFileStepHook(FileStepHook hook);

}  // namespace tq::platform
