// The stored-data reader of PropertyStore on arbitrary text. Checks that every failure is a
// StoreError, that what was read writes out and reads back to the same entries, and that every
// entry read as any type either converts or fails with a StoreError.

#include "fuzz/check.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "platform/testing/fake_picture_loader.h"

#include <string>
#include <string_view>

namespace {

// Built on the first call and shared by all later inputs. Being static, it stays valid for the
// parser, which is given its address.
const platform::FakePictureLoader& loader()
{
    static const platform::FakePictureLoader instance = [] {
        platform::FakePictureLoader pictures;
        pictures.addSolid("res:open-folder.png", 32, 32, 0xC0C0C0);
        return pictures;
    }();
    return instance;
}

// Runs one read and drops its result. Only a StoreError is accepted; any other exception passes
// through and ends the run.
template <typename Read>
void readAs(Read read)
{
    try {
        read();
    } catch (const platform::StoreError&) {
    }
}

// Reads each entry as all six types, whatever it holds, so mismatched conversions are tried as
// well. Each read has its own readAs, so one failure does not skip the rest.
void readEveryWay(const platform::PropertyStore& store)
{
    for (const platform::PropertyStore::Entry& entry : store.entries()) {
        const std::string& key = entry.key;
        readAs([&] { store.readInt32(key, 0); });
        readAs([&] { store.readInt16(key, 0); });
        readAs([&] { store.readBool(key, false); });
        readAs([&] { store.readText(key, {}); });
        readAs([&] { store.readFont(key, {}); });
        readAs([&] { store.readPicture(key, nullptr); });
    }
}

// Order counts: sections and entries are compared position by position. The section names are
// compared first, so that each name taken from a can also be looked up in b, and the entry counts
// before indexing both lists with one i.
bool sameEntries(const platform::StoredData& a, const platform::StoredData& b)
{
    if (a.sectionNames() != b.sectionNames()) {
        return false;
    }
    for (const std::string& name : a.sectionNames()) {
        const auto& left = a.find(name)->entries();
        const auto& right = b.find(name)->entries();
        if (left.size() != right.size()) {
            return false;
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (left[i].key != right[i].key || !(left[i].value == right[i].value)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::StoredData parsed;
    try {
        parsed = platform::StoredData::parse(text, &loader());
    } catch (const platform::StoreError& error) {
        // Refused text is a normal outcome and ends the run here, provided the error carries a
        // line number counted from 1.
        FUZZ_CHECK(error.line() >= 1, "a parse failure names no line");
        return 0;
    }
    for (const std::string& name : parsed.sectionNames()) {
        readEveryWay(*parsed.find(name));
    }

    const std::string written = parsed.serialize();
    platform::StoredData reread;
    try {
        reread = platform::StoredData::parse(written, &loader());
    } catch (const platform::StoreError&) {
        // Text that serialize() wrote must parse, so a StoreError here is itself the failure; the
        // check aborts, and reread is filled whenever the code below runs.
        FUZZ_CHECK(false, "written stored data does not read back");
    }
    FUZZ_CHECK(sameEntries(parsed, reread), "stored data changed on a round trip");
    // Compares the text itself, which equal entries alone would not prove identical.
    FUZZ_CHECK(reread.serialize() == written, "writing stored data is not stable");
    return 0;
}
