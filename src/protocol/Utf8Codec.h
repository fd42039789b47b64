// The game's one reading of UTF-8: code points and back, and the character steps that text
// entry, names and log lines take. Strict UTF-8: overlong forms, surrogates and code points
// past U+10FFFF are not characters, and each byte that starts no valid sequence is one
// character of its own (shown as U+FFFD), so every operation here counts alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zel {

// Each byte that does not start a valid sequence reads as one U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);
// Code points that are not characters (surrogates, past U+10FFFF) are written as U+FFFD.
std::string EncodeUtf8(const std::u32string& text);

// The text cut into its characters, each as its own bytes; a bad byte is a piece of one byte,
// so joining the pieces gives the text back.
std::vector<std::string> SplitUtf8(const std::string& utf8);
// How many characters the text holds (the length of its decoding).
std::size_t CountUtf8(const std::string& utf8);
// The bytes of the first `characters` characters (all of the text when it is shorter).
std::size_t Utf8PrefixBytes(const std::string& utf8, std::size_t characters);
// The longest start of the text of at most `maxBytes` bytes that ends between characters.
std::string CutUtf8(const std::string& utf8, std::size_t maxBytes);
// The text with every byte that starts no valid sequence left out.
std::string DropInvalidUtf8(const std::string& utf8);
// Each character outside 7-bit ASCII, a bad byte included, written as `standIn`.
std::string AsciiOfUtf8(const std::string& utf8, char standIn);

}  // namespace zel
