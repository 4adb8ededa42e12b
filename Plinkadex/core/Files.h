// Reading and replacing the game's own small files (maps, options, high scores, pictures,
// sounds) without trusting what sits at their names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plinkadex {

// Reads the whole of a regular file of at most maxBytes. The file is opened without
// blocking and checked before any read, so a FIFO, device or folder in its place is
// refused at once rather than waited on. On failure returns false with a message naming
// the file in error; *missing is set when nothing is there at all.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes,
                     std::string* error, bool* missing = nullptr);

// Replaces path with the given bytes: a temporary file is created exclusively under a
// fresh name in the same folder (path + ".XXXXXX"; a link planted there is never
// followed), written, synced and renamed over path. The new file keeps the old one's
// permissions (0644 when there was none). The old file stays whole when anything fails;
// false with a message in error then.
bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string* error);

// Removes from folder what a save killed half-way left behind: regular files named
// NAME.XXXXXX (six letters or digits, as ReplaceFile and FolderWritable make them) for a
// NAME in names, last changed more than a minute ago. Nothing else is touched: no other
// name, no link, no folder, no fresh file. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& names);

// The name FolderWritable's probe files start with (then ".XXXXXX").
constexpr const char* kWriteProbe = ".write-test";

// True when new files can be made in folder (tried, not guessed from permission bits).
bool FolderWritable(const std::string& folder);

// Creates folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace plinkadex
