/*
 * Keeps an append-only text journal of saves, and replays its entries into what can be undone and
 * redone. A save is two records: begin() appends the bytes about to change and returns an id, and
 * finish() appends how that id ended, so a begin without an end shows a save that was cut off.
 * entries() reads the records back, pairing ends with begins by id, and ReplayJournal and
 * UnsettledEntries work on that list alone without touching the disk. Each append tries to
 * remember the file's state in m_left, which lets the next begin() number its entry from m_nextId
 * instead of reading the journal again.
 */
#include "rom/save_journal.h"

#include "platform/folders.h"
#include "rom/crc32.h"
#include "rom/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rom {
namespace {

// The first format's begin records lack the two checksums of the ROM; both are read.
constexpr const char* kFirstLine = "quillane-pro journal of saves 2\n";

// Text fields keep to one field of one line: tab, newline and % are written as %XX.
std::string escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // The percent sign is escaped too, so that text which already holds "%09" comes back as
        // those three characters and not as a tab: it is written "%2509".
        if (c == '\t' || c == '\n' || c == '\r' || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign with fewer than two characters after it is kept as it stands. Two that
        // are not hexadecimal make std::stoi throw, which entries() reports as a line it cannot
        // read.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr cuts the huge count down to what is left. An
        // empty field is kept as an empty string, so the count of fields stays a reliable sign of
        // the record's form.
        out.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return out;
        }
        start = tab + 1;
    }
}

// Offset, old byte and new byte in hexadecimal, parted by commas: a byte at 0x45A83E going from 12
// to 3A reads "45A83E:12:3A". None of these characters needs escaping.
std::string changesText(std::span<const JournalChange> changes)
{
    std::string text;
    for (const JournalChange& change : changes) {
        char part[48];
        std::snprintf(part, sizeof part, "%s%llX:%02X:%02X", text.empty() ? "" : ",",
                      static_cast<unsigned long long>(change.offset), unsigned(change.before),
                      unsigned(change.after));
        text += part;
    }
    return text;
}

std::vector<JournalChange> parseChanges(const std::string& text)
{
    std::vector<JournalChange> changes;
    std::istringstream in(text);
    std::string part;
    // Empty text gives no parts and so an empty list, which is what changesText writes for no
    // changes.
    while (std::getline(in, part, ',')) {
        unsigned long long offset = 0;
        unsigned before = 0;
        unsigned after = 0;
        // The bytes are read into wider numbers and checked against 0xFF, since a value such as
        // 1FF would otherwise be narrowed to FF without notice.
        if (std::sscanf(part.c_str(), "%llX:%X:%X", &offset, &before, &after) != 3 ||
            before > 0xFF || after > 0xFF) {
            throw RomError("a change reads '" + part + "'");
        }
        changes.push_back({std::int64_t(offset), std::uint8_t(before), std::uint8_t(after)});
    }
    return changes;
}

std::uint32_t checksumNamed(const std::string& text)
{
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 16);
    // std::stoul stops at the first character that is no digit and still succeeds, so "12AB34G0"
    // would pass as 12AB34 if the characters used were not counted.
    if (used != text.size() || text.size() != 8) {
        throw RomError("a checksum reads '" + text + "'");
    }
    return std::uint32_t(value);
}

std::string checksumText(std::uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", unsigned(value));
    return text;
}

// The order of the fields is the one entries() reads by position, so the two must change together.
// The time and the kind go in unescaped because neither holds a tab or a newline.
std::string beginLine(const JournalEntry& entry)
{
    std::string line = "begin\t" + std::to_string(entry.id) + "\t" + entry.time + "\t" +
                       std::string(JournalKindName(entry.kind)) + "\t" +
                       std::to_string(entry.refersTo) + "\t" + std::to_string(entry.group) + "\t" +
                       escape(entry.table) + "\t" + escape(entry.path) + "\t" +
                       changesText(entry.changes);
    // The checksums are written both or not at all: a begin record has nine fields without them
    // and eleven with them, and entries() tells the two forms apart by that count.
    if (entry.romBefore && entry.romAfter) {
        line += "\t" + checksumText(*entry.romBefore) + "\t" + checksumText(*entry.romAfter);
    }
    return line;
}

std::string endLine(int id, JournalState state, const std::string& report)
{
    return "end\t" + std::to_string(id) + "\t" + std::string(JournalStateName(state)) + "\t" +
           escape(report);
}

std::optional<JournalKind> kindNamed(const std::string& name)
{
    // Comparing with JournalKindName keeps one spelling for writing and reading. A kind missing
    // from this list could be written but would make its line unreadable.
    for (const JournalKind kind :
         {JournalKind::Save, JournalKind::Undo, JournalKind::Redo, JournalKind::Repair}) {
        if (JournalKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<JournalState> stateNamed(const std::string& name)
{
    for (const JournalState state :
         {JournalState::Begun, JournalState::Done, JournalState::Failed, JournalState::Uncertain}) {
        if (JournalStateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

std::string now()
{
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Writes all of text at fd's position; 0, or the errno of the write that failed (ENOSPC for one
// that wrote nothing).
int writeWhole(int fd, std::string_view text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal that arrives before anything was written is no failure, so the write is tried
        // again. A write that took only part of the text goes round the loop for the rest.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        written += std::size_t(n);
    }
    return 0;
}

// The journal's device, inode, size and modification time; nothing when it cannot be examined.
std::optional<std::array<std::int64_t, 4>> stateOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    // append() picks the size out by its place, index 2, so the order here matters. The time is in
    // nanoseconds, so that two changes within one second can still be told apart.
    return std::array<std::int64_t, 4>{
        std::int64_t(info.st_dev), std::int64_t(info.st_ino), std::int64_t(info.st_size),
        std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<std::array<std::int64_t, 4>> stateOf(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const auto state = stateOf(fd);
    ::close(fd);
    return state;
}

bool syncFolder(const std::filesystem::path& folder)
{
    // A folder is opened for reading merely to have a descriptor for fsync, which makes a name
    // newly created in it last through a power cut.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

// These words are stored in the journal. Changing one would make the lines already written with it
// unreadable.
std::string_view JournalKindName(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Save:
        return "save";
    case JournalKind::Undo:
        return "undo";
    case JournalKind::Redo:
        return "redo";
    case JournalKind::Repair:
        return "repair";
    }
    return "save";
}

std::string_view JournalStateName(JournalState state)
{
    switch (state) {
    case JournalState::Begun:
        return "begun";
    case JournalState::Done:
        return "done";
    case JournalState::Failed:
        return "failed";
    case JournalState::Uncertain:
        return "uncertain";
    }
    return "begun";
}

std::filesystem::path SaveJournal::DefaultFolder()
{
    const std::filesystem::path state = platform::UserStateFolder();
    // An empty folder is passed on empty. Appending to it would give the relative path "journal",
    // below whatever folder the program runs in.
    return state.empty() ? state : state / "journal";
}

SaveJournal SaveJournal::For(const std::filesystem::path& folder, const std::string& gameCode,
                             int revision, std::int64_t size, std::span<const std::uint8_t> header)
{
    // ROMs that agree in game code, revision, size and header checksum share one journal. Code
    // ABCD, revision 0 and size 1024 give "ABCD-0-1024-", then eight hexadecimal digits and
    // ".journal".
    char name[96];
    std::snprintf(name, sizeof name, "%s-%d-%lld-%08X.journal", gameCode.c_str(), revision,
                  static_cast<long long>(size), unsigned(Crc32(header)));
    return SaveJournal(folder / name);
}

std::vector<JournalEntry> SaveJournal::entries() const
{
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // A journal not yet made is an empty history, not an error. A file that exists but cannot
        // be opened throws, so that it is not taken for one without saves.
        if (!std::filesystem::exists(m_file, error)) {
            return {};
        }
        throw RomError("cannot read the journal of saves " + DescribePath(m_file));
    }
    // Read whole, not character by character: it is read before every save and grows with each.
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string content = whole.str();
    std::vector<JournalEntry> entries;
    // Where each id's begin records stand, so that an end record is matched without a search.
    std::unordered_map<int, std::vector<std::size_t>> positions;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        // A last line without its newline was cut off while it was written.
        if (end == std::string::npos) {
            break;
        }
        const std::string line = content.substr(start, end - start);
        start = end + 1;
        // The first line is skipped without being compared, since both formats are read alike and
        // the count of fields tells their records apart.
        if (++lineNumber == 1) {
            continue;
        }
        const std::vector<std::string> f = fields(line);
        auto bad = [&](const std::string& why) {
            return RomError("the journal of saves " + DescribePath(m_file) + " line " +
                            std::to_string(lineNumber) + " cannot be read: " + why);
        };
        try {
            if ((f.size() == 9 || f.size() == 11) && f[0] == "begin") {
                JournalEntry entry;
                entry.id = std::stoi(f[1]);
                entry.time = f[2];
                const std::optional<JournalKind> kind = kindNamed(f[3]);
                if (!kind) {
                    throw bad("no kind '" + f[3] + "'");
                }
                entry.kind = *kind;
                entry.refersTo = std::stoi(f[4]);
                entry.group = std::stoi(f[5]);
                entry.table = unescape(f[6]);
                entry.path = unescape(f[7]);
                entry.changes = parseChanges(f[8]);
                if (f.size() == 11) {
                    entry.romBefore = checksumNamed(f[9]);
                    entry.romAfter = checksumNamed(f[10]);
                }
                // The position is noted before the entry is added, when the size of the list is
                // the index it will get. Indexes stay right when the vector grows, which pointers
                // would not.
                positions[entry.id].push_back(entries.size());
                entries.push_back(std::move(entry));
            } else if (f.size() == 4 && f[0] == "end") {
                const int id = std::stoi(f[1]);
                const std::optional<JournalState> state = stateNamed(f[2]);
                const auto begun = positions.find(id);
                // An end record whose state is unknown or whose id has no begin above it is passed
                // over, leaving the entries as they were.
                if (state && begun != positions.end()) {
                    // Two programs writing at once can choose the same id, so the end is given to
                    // each begin read so far that bears it. A later end record for the id replaces
                    // an earlier one.
                    for (const std::size_t k : begun->second) {
                        entries[k].state = *state;
                        entries[k].report = unescape(f[3]);
                    }
                }
            } else {
                throw bad("it is neither a begin nor an end record");
            }
        } catch (const RomError& error) {
            throw bad(error.what());
        } catch (const std::exception&) {
            throw bad("a number in it is not one");
        }
    }
    return entries;
}

void SaveJournal::append(const std::string& line, std::optional<FileState> expected) const
{
    // The remembered state is dropped first, so that an append that throws early leaves none and
    // the next begin() reads the whole journal.
    m_left.reset();
    const std::string unwritten = "cannot write the journal of saves " + DescribePath(m_file);
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (error) {
        throw RomError(unwritten + ": " + error.message());
    }
    // This must be asked before the open, which creates the file. The answer decides whether the
    // first line is written and whether the folder is synced.
    const bool created = !std::filesystem::exists(m_file, error);
    // With O_APPEND each write goes to the end as it is at that moment, so a line another program
    // has added since is not overwritten.
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw RomError(unwritten + ": " + SystemReason(errno));
    }
    const std::string text = (created ? std::string(kFirstLine) : std::string()) + line + "\n";
    const std::optional<FileState> before = stateOf(fd);
    if (const int why = writeWhole(fd, text); why != 0) {
        ::close(fd);
        throw RomError(unwritten + ": " + SystemReason(why));
    }
    const bool synced = ::fsync(fd) == 0;
    // errno is kept at once, because the calls that follow may change it before the message is
    // made.
    const int why = errno;
    // Only this line was added when the size grew by it alone from the state expected.
    const std::optional<FileState> after = stateOf(fd);
    ::close(fd);
    // With 500 bytes before and a line of 60, the size must now be 560. Had another program added
    // 40 bytes in between it would be 600, and nothing is remembered.
    if (synced && expected && before == expected && after &&
        (*after)[2] == (*before)[2] + std::int64_t(text.size())) {
        m_left = after;
    }
    // Syncing the file does not secure its name in the folder, so a new journal needs both. The
    // line is already written here: a throw means that it may not last, not that it is absent.
    if (!synced || (created && !syncFolder(m_file.parent_path()))) {
        throw RomError(unwritten + " to disk: " + SystemReason(synced ? errno : why));
    }
}

int SaveJournal::begin(JournalKind kind, int refersTo, int group, const std::string& table,
                       const std::string& path, std::span<const JournalChange> changes,
                       std::uint32_t romBefore, std::uint32_t romAfter) const
{
    // The state is taken before the journal is read: a line another program adds meanwhile
    // then keeps the next id from being remembered.
    const std::optional<FileState> read = stateOf(m_file);
    JournalEntry entry;
    entry.id = 1;
    // An unchanged state means that nothing was added since this object's own last append, so the
    // id it worked out then is still free. Otherwise the highest id is sought: 1, 2 and 5 give 6,
    // and an empty journal gives 1.
    if (m_left && read == m_left) {
        entry.id = m_nextId;
    } else {
        for (const JournalEntry& e : entries()) {
            entry.id = std::max(entry.id, e.id + 1);
        }
    }
    entry.kind = kind;
    entry.refersTo = refersTo;
    // A group's first entry names the group by its own id.
    entry.group = group < 0 ? entry.id : group;
    entry.time = now();
    entry.table = table;
    entry.path = path;
    entry.changes.assign(changes.begin(), changes.end());
    entry.romBefore = romBefore;
    entry.romAfter = romAfter;
    append(beginLine(entry), read);
    // Set only once the line is written. finish() uses no id of its own, so the number still holds
    // after the end record.
    m_nextId = entry.id + 1;
    return entry.id;
}

// The journal becomes exactly these entries, so the caller must pass all that are to be kept, not
// those of one ROM alone. The text is written to a second file beside it and renamed over the old
// one, so a reader finds either the old journal or the whole new one.
void SaveJournal::rewrite(const std::vector<JournalEntry>& entries) const
{
    // Whatever id was remembered belongs to the file this one replaces.
    m_left.reset();
    std::string text = kFirstLine;
    for (const JournalEntry& entry : entries) {
        text += beginLine(entry) + "\n";
        // An entry still begun gets no end record, so it reads back as unfinished.
        if (entry.state != JournalState::Begun) {
            text += endLine(entry.id, entry.state, entry.report) + "\n";
        }
    }
    const std::string unwritten = "cannot write the journal of saves " + DescribePath(m_file);
    std::filesystem::path fresh = m_file;
    fresh += ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw RomError(unwritten + ": " + SystemReason(errno));
    }
    if (const int why = writeWhole(fd, text); why != 0) {
        ::close(fd);
        ::unlink(fresh.c_str());
        throw RomError(unwritten + ": " + SystemReason(why));
    }
    const bool synced = ::fsync(fd) == 0;
    const int why = errno;
    ::close(fd);
    // The rename waits for a successful sync, since otherwise a power cut could leave the
    // journal's name on a file whose content never reached the disk.
    if (!synced || ::rename(fresh.c_str(), m_file.c_str()) != 0) {
        // The reason is taken before unlink, which may set errno anew.
        const int reason = synced ? errno : why;
        ::unlink(fresh.c_str());
        throw RomError(unwritten + ": " + SystemReason(reason));
    }
    syncFolder(m_file.parent_path());
}

bool SaveJournal::finish(int id, JournalState state, const std::string& report) const
{
    try {
        // The state is passed by value, so append() still has it to compare after clearing m_left.
        // A failure is returned and not thrown, and the entry may then still read as begun.
        append(endLine(id, state, report), m_left);
        return true;
    } catch (const RomError&) {
        return false;
    }
}

// The pointer leads into entries and holds only while that list is neither changed nor destroyed.
// Where an id occurs twice, the first is found.
const JournalEntry* JournalHistory::entry(int id) const
{
    for (const JournalEntry& e : entries) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

// Failed and unsettled saves are left out, as are undo and redo entries. The order is the
// journal's, oldest first, so taking an edit back means walking it from the end.
std::vector<const JournalEntry*> JournalHistory::savesOf(int edit) const
{
    std::vector<const JournalEntry*> saves;
    for (const JournalEntry& e : entries) {
        if (e.edit() == edit && e.kind == JournalKind::Save && e.state == JournalState::Done) {
            saves.push_back(&e);
        }
    }
    return saves;
}

// Entries must come in journal order, since applied and undone work as two stacks of edits. Edits
// 1 and 2, an undo of 2 and then edit 4 leave 1 and 4 applied and nothing to redo.
JournalHistory ReplayJournal(std::vector<JournalEntry> entries, std::vector<int> changedOutside)
{
    JournalHistory history;
    history.entries = std::move(entries);
    history.changedOutside = std::move(changedOutside);
    auto replay = [&history](const JournalEntry& entry) {
        if (entry.state == JournalState::Begun || entry.state == JournalState::Uncertain) {
            // One id is held, that of the latest such entry, and only a finished repair of that id
            // clears it. The stacks stay as they are, because it is not known which bytes the
            // entry left.
            history.unsettled = entry.id;
            return;
        }
        if (entry.state != JournalState::Done) {
            return;
        }
        switch (entry.kind) {
        case JournalKind::Save:
            // The second save of an edit belongs to the edit its first began.
            if (history.applied.empty() || history.applied.back() != entry.edit()) {
                history.applied.push_back(entry.edit());
            }
            // A new save ends the chance of redo, as the undone edits were made on bytes that may
            // now differ.
            history.undone.clear();
            break;
        case JournalKind::Undo:
            // Only the edit on top can be undone. Should several records name the same edit, the
            // first moves it and the others no longer find it on top, so it is not entered twice.
            if (!history.applied.empty() && history.applied.back() == entry.refersTo) {
                history.applied.pop_back();
                history.undone.push_back(entry.refersTo);
            }
            break;
        case JournalKind::Redo:
            if (!history.undone.empty() && history.undone.back() == entry.refersTo) {
                history.undone.pop_back();
                history.applied.push_back(entry.refersTo);
            }
            break;
        case JournalKind::Repair:
            if (history.unsettled && entry.refersTo == *history.unsettled) {
                history.unsettled.reset();
            }
            break;
        }
    };
    for (const JournalEntry& entry : history.entries) {
        // The entry is replayed before the check, so the edit it belongs to is set aside as well.
        // With 1 and 2 applied and a change outside after 2, both move to kept, and a following
        // edit 3 stands alone in applied.
        replay(entry);
        // What was edited before another program changed the ROM stays as it is.
        if (std::find(history.changedOutside.begin(), history.changedOutside.end(), entry.id) !=
            history.changedOutside.end()) {
            history.kept.insert(history.kept.end(), history.applied.begin(), history.applied.end());
            history.applied.clear();
            history.undone.clear();
        }
    }
    return history;
}

// Unlike the replay, which holds one id, this lists every entry not seen to end. The pointers lead
// into the caller's vector, which must outlive them unchanged.
std::vector<const JournalEntry*> UnsettledEntries(const std::vector<JournalEntry>& entries)
{
    std::vector<const JournalEntry*> unsettled;
    for (const JournalEntry& entry : entries) {
        if (entry.state == JournalState::Begun || entry.state == JournalState::Uncertain) {
            // A repair that was itself cut off is listed here too, and does not clear the save it
            // was for.
            unsettled.push_back(&entry);
        } else if (entry.kind == JournalKind::Repair && entry.state == JournalState::Done) {
            // A finished repair settles what stands before it in the journal: entry 4 begun and
            // repair 5 of 4 done leave the list empty.
            std::erase_if(unsettled,
                          [&](const JournalEntry* e) { return e->id == entry.refersTo; });
        }
    }
    return unsettled;
}

} // namespace rom
