// The two numeric conversions on arbitrary text. Checks that the full conversion agrees with the
// leading-number conversion wherever a decimal number is the whole text, that a converted integer
// converts back from its decimal text, and that rounding stays within half a unit, halves to even.

#include "fuzz/check.h"
#include "rom/numeric_text.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

bool isHexForm(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text.starts_with("&H") || text.starts_with("&h") || text.starts_with("0x") ||
           text.starts_with("0X");
}

void checkRounding(double value, std::optional<std::int32_t> rounded)
{
    if (!rounded) {
        FUZZ_CHECK(std::isnan(value) || std::fabs(value) >= 2147483647.5,
                   "a value in range was refused");
        return;
    }
    const double difference = std::fabs(value - double(*rounded));
    FUZZ_CHECK(difference <= 0.5, "rounding moved by more than a half");
    if (difference == 0.5) {
        FUZZ_CHECK(*rounded % 2 == 0, "a half did not round to even");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double leading = rom::LeadingNumber(text);
    checkRounding(leading, rom::LeadingInt32(text));

    const std::optional<double> full = rom::FullNumber(text);
    const std::optional<std::int32_t> fullInt = rom::FullInt32(text);
    FUZZ_CHECK(full.has_value() || !fullInt.has_value(), "an integer without a number");
    if (!full) {
        return 0;
    }
    checkRounding(*full, fullInt);
    if (!isHexForm(text)) {
        FUZZ_CHECK(leading == *full || (std::isnan(leading) && std::isnan(*full)),
                   "the conversions disagree on a whole decimal number");
    }
    if (fullInt) {
        FUZZ_CHECK(rom::FullInt32(std::to_string(*fullInt)) == fullInt,
                   "an integer does not convert back from its text");
    }
    return 0;
}
