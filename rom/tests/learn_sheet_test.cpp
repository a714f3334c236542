// Tests that a sheet written as CSV or JSON reads back as no change, that an edited cell is the one
// change, and that a file the ROM does not fit is refused with the line at fault.

#include "rom/learn_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::CompareLearnSheet;
using rom::LearnSheet;
using rom::SheetChange;
using rom::SheetError;
using rom::SheetFormat;

// The rows cover what the tests below need: a species that learns nothing, a name with a comma and
// quotes, and two species that share the name ?. The flags of a row stand in the order of the
// machines, so a row needs as many flags as there are machines.
LearnSheet smallSheet()
{
    LearnSheet sheet;
    sheet.machines = {"TM01", "TM02", "HM01"};
    sheet.rows = {
        {1, "BULBASAUR", {true, false, true}},
        {2, "MR. MIME", {false, false, false}},
        // A name a spreadsheet must quote.
        {3, "FARFETCH'D, \"X\"", {true, true, false}},
        {4, "?", {false, true, false}},
        {5, "?", {false, false, false}},
    };
    return sheet;
}

TEST(LearnSheetTest, WhatIsWrittenReadsBackAsNoChangeAndAnEditIsOneCell)
{
    const LearnSheet sheet = smallSheet();
    for (const SheetFormat format : {SheetFormat::Csv, SheetFormat::Json}) {
        const std::string text = rom::WriteLearnSheet(sheet, format);
        // No format is passed to the comparison, so it has to tell CSV from JSON by the text
        // itself.
        EXPECT_TRUE(CompareLearnSheet(sheet, text).empty()) << text;

        LearnSheet edited = sheet;
        // Row 2 is species 3, since the rows count from 0 and the species from 1. Flag 1 is TM02,
        // which was true, so the edit is a real change.
        edited.rows[2].learns[1] = false;
        const std::vector<SheetChange> changes =
            CompareLearnSheet(sheet, rom::WriteLearnSheet(edited, format));
        ASSERT_EQ(changes.size(), 1u) << text;
        EXPECT_EQ(changes[0].species, 3);
        EXPECT_EQ(changes[0].machine, "TM02");
        EXPECT_EQ(changes[0].column, 1);
        EXPECT_TRUE(changes[0].before);
        EXPECT_FALSE(changes[0].after);
        EXPECT_EQ(changes[0].line, format == SheetFormat::Csv ? 4 : 5);
    }
    // The third row shows the CSV quoting: the name is enclosed in quotes because of its comma,
    // and each quote inside it is doubled.
    EXPECT_THAT(rom::WriteLearnSheet(sheet, SheetFormat::Csv),
                ::testing::StartsWith("species,name,TM01,TM02,HM01\n1,BULBASAUR,1,0,1\n2,MR. "
                                      "MIME,0,0,0\n3,\"FARFETCH'D, \"\"X\"\"\",1,1,0\n"));
}

// The expected changes are pairs of species number and machine name, in the order of the file.
struct PartialCase {
    const char* name;
    const char* text;
    std::vector<std::pair<int, std::string>> changed;
};

TEST(LearnSheetTest, APartialFileChangesOnlyTheCellsItGives)
{
    // Only cells that differ from the sheet are reported. In the first case Bulbasaur has HM01 and
    // gets 0, while Mr. Mime lacks it and gets 1, so both count. An empty CSV cell and a JSON null
    // both mean that the file says nothing about that cell, which is different from 0.
    const PartialCase cases[] = {
        {"name only, any case, one column",
         "name,hm01\nbulbasaur,0\nmr. mime,1\n",
         {{1, "HM01"}, {2, "HM01"}}},
        {"an empty cell leaves its cell", "species,TM01,TM02\n1,,1\n", {{1, "TM02"}}},
        {"a header alone changes nothing", "species,name,TM01\n", {}},
        {"blank lines and CRLF", "\r\nspecies,TM01\r\n\r\n2,1\r\n", {{2, "TM01"}}},
        {"JSON with booleans and nulls",
         "[{\"species\": 4, \"TM02\": false, \"TM01\": null}]",
         {{4, "TM02"}}},
    };
    for (const PartialCase& c : cases) {
        std::vector<std::pair<int, std::string>> changed;
        for (const SheetChange& change : CompareLearnSheet(smallSheet(), c.text)) {
            changed.emplace_back(change.species, change.machine);
        }
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

// The line counts from 1 in the given text, and the last field is a part of the message, not all
// of it.
struct RefusedCase {
    const char* name;
    const char* text;
    int line;
    const char* says;
};

TEST(LearnSheetTest, AFileTheRomDoesNotFitIsRefusedWithItsLine)
{
    const RefusedCase cases[] = {
        {"unknown machine in the header", "species,TM01,TM51\n1,1,1\n", 1, "no machine 'TM51'"},
        {"unknown species number", "species,TM01\n1,1\n412,0\n", 3, "no species '412'"},
        {"species 0 is no row", "species,TM01\n0,0\n", 2, "no species '0'"},
        {"unknown species name", "name,TM01\nBULBASAUR,1\nAGUMON,1\n", 3,
         "no species named 'AGUMON'"},
        {"a name several species share", "name,TM01\n?,1\n", 2, "names 2 species"},
        {"number and name disagree", "species,name,TM01\n2,BULBASAUR,1\n", 2,
         "species 2 is MR. MIME in this ROM, not 'BULBASAUR'"},
        {"a species twice", "species,TM01\n1,1\n\n1,0\n", 4, "given on line 2 already"},
        {"a cell neither 0 nor 1", "species,TM01\n1,yes\n", 2, "TM01 holds 'yes'"},
        {"a machine twice", "species,TM01,tm01\n1,1,1\n", 1, "tm01 is given twice"},
        {"more fields than the header", "species,TM01\n1,1,0\n", 2, "3 fields"},
        {"no species column", "TM01,TM02\n1,0\n", 1, "no species or name column"},
        {"an open quote", "species,name\n1,\"BULBA\n", 2, "not closed"},
        {"JSON unknown machine", "{\"rows\": [\n{\"species\": 1,\n \"TUTOR99\": 1}]}", 3,
         "no machine 'TUTOR99'"},
        {"JSON bad value", "{\"rows\": [\n{\"species\": 1, \"TM01\": \"1\"}]}", 2,
         "TM01 holds no 0, 1"},
        {"JSON without rows", "{\"table\": []}", 1, "no \"rows\" array"},
        {"JSON cut short", "{\"rows\": [\n{\"species\": 1,", 2, "expected"},
    };
    for (const RefusedCase& c : cases) {
        try {
            CompareLearnSheet(smallSheet(), c.text);
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SheetError& error) {
            EXPECT_EQ(error.line(), c.line) << c.name << ": " << error.what();
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.says)) << c.name;
        }
    }
}

} // namespace
