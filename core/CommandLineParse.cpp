// CommandLineParse.cpp: the command line's words, options and values, from its text alone.
#include "CommandLineParse.h"

#include "AsciiCase.h"

#include <algorithm>

namespace {

// Splits at blanks outside double quotes; the quotes themselves are dropped.
std::vector<std::string> SplitArguments(std::string_view arguments)
{
    std::vector<std::string> words;
    std::string word;
    bool isQuoted = false;
    bool hasWord = false;
    for (const char c : arguments) {
        if (c == '"') {
            isQuoted = !isQuoted;
            hasWord = true;
        } else if (!isQuoted && (c == ' ' || c == '\t')) {
            if (hasWord)
                words.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord)
        words.push_back(word);
    return words;
}

// An option as "/name", whichever of "/", "-" or "--" it starts with: what scripts and
// other programs' habits write. Any other word as it is.
std::string AsOption(const std::string& word)
{
    if (word.size() > 2 && word[0] == '-' && word[1] == '-')
        return "/" + word.substr(2);
    if (word.size() > 1 && word[0] == '-')
        return "/" + word.substr(1);
    return word;
}

bool IsHelp(const std::string& option)
{
    return option == "/?" || IsSameIgnoringAsciiCase(option, "/help") || IsSameIgnoringAsciiCase(option, "/h");
}

// True when word is "/name:..." (name in any case); value is then what follows the colon.
bool TakeOption(const std::string& word, std::string_view name, std::string& value)
{
    const std::string prefix = "/" + std::string(name) + ":";
    if (word.size() < prefix.size() || !IsSameIgnoringAsciiCase(std::string_view(word).substr(0, prefix.size()), prefix))
        return false;
    value = word.substr(prefix.size());
    return true;
}

bool IsOption(const std::string& word)
{
    return !word.empty() && word[0] == '/';
}

// words: as options (see AsOption); typed: the same words as they were written.
CommandLineRequest ParseOptions(const std::vector<std::string>& words, const std::vector<std::string>& typed)
{
    CommandLineRequest request;
    if (words.size() == 1 && IsHelp(words.front())) {
        request.kind = CommandLineRequest::Kind::Help;
        return request;
    }
    request.kind = CommandLineRequest::Kind::Invalid;
    bool hasVersion = false, hasStatus = false, hasRestore = false, hasFolder = false, hasResult = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string value;
        if (TakeOption(word, "version", value) && !hasVersion) {
            const std::optional<GameVersion> version = VersionNamed(value);
            if (!version) {
                request.unknownWord = typed[i];
                return request;
            }
            request.version = *version;
            hasVersion = true;
        } else if (IsSameIgnoringAsciiCase(word, "/status") && !hasStatus) {
            hasStatus = true;
        } else if (TakeOption(word, "status", value) && !hasStatus) {
            request.askedVersion = VersionNamed(value);
            if (!request.askedVersion) {
                request.unknownWord = typed[i];
                return request;
            }
            hasStatus = true;
        } else if (IsSameIgnoringAsciiCase(word, "/restore") && !hasRestore) {
            hasRestore = true;
        } else if (TakeOption(word, "folder", value) && !hasFolder && !value.empty()) {
            request.folder = value;
            if (request.folder.back() != '\\' && request.folder.back() != '/')
                request.folder += '\\';  // the game files are appended to it, as to the stored path
            hasFolder = true;
        } else if (TakeOption(word, "result", value) && !hasResult && !value.empty()) {
            request.resultFile = value;
            hasResult = true;
        } else {
            request.unknownWord = typed[i];
            return request;
        }
    }
    // One command at a time; the elevated repeat (/result) is only ever a switch.
    const int commands = int{hasVersion} + int{hasStatus} + int{hasRestore};
    if (commands != 1)
        return request;
    if (hasVersion)
        request.kind = CommandLineRequest::Kind::Switch;
    else if (!hasResult)
        request.kind = hasStatus ? CommandLineRequest::Kind::Status : CommandLineRequest::Kind::Restore;
    return request;
}

}  // namespace

ParsedArguments ParseArguments(std::string_view arguments)
{
    const std::vector<std::string> typed = SplitArguments(arguments);
    std::vector<std::string> words(typed.size());
    std::transform(typed.begin(), typed.end(), words.begin(), AsOption);
    if (std::none_of(words.begin(), words.end(), IsOption))
        return {CommandLineRequest{}, std::move(words)};
    return {ParseOptions(words, typed), {}};
}

std::optional<std::string> FormatSwitchArguments(GameVersion version, const std::string& folder,
                                                 const std::string& resultFile)
{
    if (folder.find('"') != std::string::npos || resultFile.find('"') != std::string::npos)
        return std::nullopt;
    std::string arguments = std::string("/version:") + NameOf(version);
    if (!folder.empty())
        arguments.append(" /folder:\"").append(folder).append("\"");
    if (!resultFile.empty())
        arguments.append(" /result:\"").append(resultFile).append("\"");
    return arguments;
}
