// An unknown "type" in a stored chart fails with a text that names the
// union it was read for, so that the error says which value is wrong.

#include "ChartSpec/Values/Bindings.h"
#include "ChartSpec/Values/FillStyle.h"
#include "ChartSpec/Values/Geometry.h"
#include "ChartSpec/Values/Scales.h"
#include "ChartSpec/Values/TickFormat.h"

#include "ChartSpecTestSupport.h"

#include <functional>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// One row of the table below: name labels the test, read decodes a JSON text as the union under
// test, and expected is the type name that the error must carry.
struct UnknownTagCase {
    const char* name;
    std::function<void(std::string_view)> read;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name; without it a
// failing case would show the raw bytes of the struct.
void PrintTo(const UnknownTagCase& tagCase, std::ostream* out) { *out << tagCase.name; }

// Hides T behind one std::function type, so that rows for unrelated unions fit in the same table.
template <class T>
std::function<void(std::string_view)> readerOf()
{
    // The decoded value is dropped because only the thrown error matters.
    return [](std::string_view text) { (void)decoded<T>(text); };
}

class UnknownTag : public ::testing::TestWithParam<UnknownTagCase> { };

TEST_P(UnknownTag, NamesTheUnionItWasReadFor)
{
    // For ChannelBinding the whole text must be "dataCorrupted at type: Cannot initialize
    // ChannelBinding.BindingType from invalid String value bogus".
    const DecodingError error = decodingErrorOf([&] { GetParam().read(R"({"type":"bogus"})"); });
    EXPECT_EQ(describe(error), std::string("dataCorrupted at type: Cannot initialize ") + GetParam().expected
            + " from invalid String value bogus");
}

// The last argument names each test after its row, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Unions, UnknownTag,
    ::testing::Values(UnknownTagCase {"ChannelBinding", readerOf<ChannelBinding>(), "ChannelBinding.BindingType"},
        UnknownTagCase {"NumberBinding", readerOf<NumberBinding>(), "NumberBinding.BindingType"},
        UnknownTagCase {"ShapeBinding", readerOf<ShapeBinding>(), "ShapeBinding.BindingType"},
        UnknownTagCase {"ColorBinding", readerOf<ColorBinding>(), "ColorBinding.BindingType"},
        UnknownTagCase {"FillStyle", readerOf<FillStyle>(), "FillStyle.FillType"},
        UnknownTagCase {"ItemPosition", readerOf<ItemPosition>(), "ItemPosition.PositionType"},
        UnknownTagCase {"ItemSize", readerOf<ItemSize>(), "ItemSize.SizeType"},
        UnknownTagCase {"DomainSpec", readerOf<DomainSpec>(), "DomainSpec.DomainType"},
        UnknownTagCase {"TickCount", readerOf<TickCount>(), "TickCount.TickType"},
        UnknownTagCase {"TickFormat", readerOf<TickFormat>(), "TickFormat.FormatType"}),
    [](const ::testing::TestParamInfo<UnknownTagCase>& info) { return std::string(info.param.name); });

} // namespace
