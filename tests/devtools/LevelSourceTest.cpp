// The level-table source generator on a folder's levels.txt: the lines it writes, the words it
// reports, the counts, and the runs it refuses (no input, a line without two fields).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/CookingCodeLevelStrings.h"
#include "engine/headless/TempFolder.h"
#include "engine/services/FolderDesktopFiles.h"

namespace {

using Gen = CookingCodeLevelStrings;

// Keeps reports and failures apart: a report names a suspicious word and the run still succeeds,
// while a failure goes with ok being false.
struct Outcome {
    bool ok = false;
    std::string output;  // "" when absent
    std::vector<std::string> reports;
    std::vector<std::string> failures;
};

class LevelSourceTest : public ::testing::Test {
protected:
    // With writeInput false the folder is left as the test arranged it, which allows a run without
    // any input file. The output is read back after every run, refused ones included.
    Outcome Generate(bool vm, const std::string& input, bool writeInput = true) {
        if (writeInput) folder.Write(Gen::kInputFile, input);
        engine::FolderDesktopFiles files(folder.path());
        Outcome run;
        const auto log = [&](const std::string& m) { run.reports.push_back(m); };
        const auto fail = [&](const std::string& m) { run.failures.push_back(m); };
        run.ok = vm ? Gen::GenerateVM(files, log, fail) : Gen::GenerateVMCup(files, log, fail);
        run.output = Output();
        return run;
    }
    std::string Output() {
        // Opened in binary mode so that line ends are compared as written. If the file does not
        // exist the stream yields nothing and the result is "".
        std::ifstream in(folder / Gen::kOutputFile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    engine::TempFolder folder{"velmora-levelsource-"};
};

TEST_F(LevelSourceTest, WordSetLinesAndTheirReports) {
    struct Case {
        const char* what;
        std::string input;
        std::string output;
        std::vector<std::string> reports;
    };
    // A word is reported when its trimmed length differs from the untrimmed length of the field
    // before it. "CAT " counts 4, so ACT with 3 is reported, and TAC after ACT is not. The first
    // word is compared with the trimmed second one, which is why LONGER before " CAT " is reported
    // too. Empty fields are never reported, yet they count as length 0 for their neighbours.
    const std::vector<Case> cases = {
        {"three words", "HELM\tLEHM\tMEHL", "new string[]{\"HELM\",\"LEHM\",\"MEHL\"},\n", {}},
        {"CRLF, LF and CR line ends, a byte-order mark", "\xEF\xBB\xBF" "ACT\tCAT\r\nTEN\tNET\rOWL\tLOW\n",
         "new string[]{\"ACT\",\"CAT\"},\nnew string[]{\"TEN\",\"NET\"},\nnew string[]{\"OWL\",\"LOW\"},\n", {}},
        {"field 0 against the trimmed field 1", "LONGER\t CAT ", "new string[]{\"LONGER\",\"CAT\"},\n",
         {"Erreur de mot sur : LONGER", "Erreur de mot sur : CAT"}},
        {"a word with a trailing space makes the next one suspicious", "CAT \tACT\tTAC",
         "new string[]{\"CAT\",\"ACT\",\"TAC\"},\n", {"Erreur de mot sur : ACT"}},
        {"an empty field is left out and the word after it reported", "CAT\t\tACT",
         "new string[]{\"CAT\",\"ACT\"},\n", {"Erreur de mot sur : CAT", "Erreur de mot sur : ACT"}},
        {"all fields empty", "\t\t", "new string[]{},\n", {}},
        {"lengths in code points, Unicode white space trimmed", "ÄPFEL\t\xE3\x80\x80" "FÄPEL\xC2\xA0",
         "new string[]{\"ÄPFEL\",\"FÄPEL\"},\n", {}},
        {"quotes and backslashes escaped", "A\"B\tA\\B", "new string[]{\"A\\\"B\",\"A\\\\B\"},\n", {}},
        {"a blank last line is the end of the file", "ACT\tCAT\n\n", "new string[]{\"ACT\",\"CAT\"},\n", {}},
        {"an empty file", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so each run must replace the earlier output; the last case
        // expects "" right after a run that wrote a line.
        const Outcome run = Generate(false, c.input);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.reports, c.reports);
        EXPECT_TRUE(run.failures.empty());
    }
}

TEST_F(LevelSourceTest, LevelConfigLinesAndTheCountLine) {
    struct Case {
        const char* what;
        std::string input;
        std::string output;
        std::vector<std::string> reports;
    };
    // The count line has eighteen counters, 1 to 9 and 51 to 59, and names them even when they are
    // 0.
    const std::string zeros =
        "c1 : 0,c2 : 0,c3 : 0,c4 : 0,c5 : 0,c6 : 0,c7 : 0,c8 : 0,c9 : 0,c51 : 0,c52 : 0,c53 : 0,c54 : 0,c55 : 0,"
        "c56 : 0,c57 : 0,c58 : 0,c59 : 0";
    // Field 0 is copied to the output untouched but read as a number for the counters: "07" stays
    // 07 and adds to c7. Values without a counter are written and not counted. The count line is
    // the last report and appears even for an empty file. In " CAT" then ACT, both words are
    // reported, the first for its space and the second for 3 against 4.
    const std::vector<Case> cases = {
        {"counts of 1, 1 and 52", "1\tACT\tCAT\n1\tTEN\tNET\n52\tOWL\tLOW",
         "new levelConfig (1, new string[]{\"ACT\",\"CAT\"}),\nnew levelConfig (1, new string[]{\"TEN\",\"NET\"}),\n"
         "new levelConfig (52, new string[]{\"OWL\",\"LOW\"}),\n",
         {"c1 : 2,c2 : 0,c3 : 0,c4 : 0,c5 : 0,c6 : 0,c7 : 0,c8 : 0,c9 : 0,c51 : 0,c52 : 1,c53 : 0,c54 : 0,c55 : 0,"
          "c56 : 0,c57 : 0,c58 : 0,c59 : 0"}},
        {"07 written as it is and counted as 7; x, 50 and 60 nowhere", "07\tACT\tCAT\nx\tACT\tCAT\n50\tA\tA\n 60 \tA\tA",
         "new levelConfig (07, new string[]{\"ACT\",\"CAT\"}),\nnew levelConfig (x, new string[]{\"ACT\",\"CAT\"}),\n"
         "new levelConfig (50, new string[]{\"A\",\"A\"}),\nnew levelConfig ( 60 , new string[]{\"A\",\"A\"}),\n",
         {"c1 : 0,c2 : 0,c3 : 0,c4 : 0,c5 : 0,c6 : 0,c7 : 1,c8 : 0,c9 : 0,c51 : 0,c52 : 0,c53 : 0,c54 : 0,c55 : 0,"
          "c56 : 0,c57 : 0,c58 : 0,c59 : 0"}},
        {"the first word is reported only when white space surrounds it", "x\t CAT\tACT",
         "new levelConfig (x, new string[]{\"CAT\",\"ACT\"}),\n",
         {"Erreur de mot sur : CAT", "Erreur de mot sur : ACT", zeros}},
        {"fields all empty", "\t\t", "new levelConfig (, new string[]{}),\n", {zeros}},
        {"an empty file", "", "", {zeros}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = Generate(true, c.input);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.reports, c.reports);
    }
}

TEST_F(LevelSourceTest, RefusedRunsFailKeepTheOutputOfTheLinesBeforeAndNameTheLine) {
    for (bool vm : {false, true}) {
        SCOPED_TRACE(vm ? "levelConfig lines" : "word sets");
        // No input: the last output stays.
        folder.Write(Gen::kOutputFile, "kept\n");
        // In the second round the input of the first is still in the folder; on the first round
        // there is nothing to remove, which is no error here.
        std::filesystem::remove(folder / Gen::kInputFile);
        Outcome run = Generate(vm, "", false);
        EXPECT_FALSE(run.ok);
        // The old output survives, so the input has to be found before the output file is emptied.
        EXPECT_EQ(run.output, "kept\n");
        ASSERT_EQ(run.failures.size(), 1u);
        EXPECT_NE(run.failures[0].find("levels.txt"), std::string::npos);

        // A line of one field stops the run there.
        for (const std::string& bad : {std::string("NOTAB"), std::string("")}) {
            // The bad line stands between two good ones. An empty line is refused here because
            // more text follows it, unlike the blank last line that ends a file.
            run = Generate(vm, vm ? "1\tACT\tCAT\n" + bad + "\n2\tTEN\tNET\n" : "ACT\tCAT\n" + bad + "\nTEN\tNET\n");
            EXPECT_FALSE(run.ok);
            // The line before the bad one is already written and stays; the good line after it is
            // never reached.
            EXPECT_EQ(run.output, vm ? "new levelConfig (1, new string[]{\"ACT\",\"CAT\"}),\n"
                                     : "new string[]{\"ACT\",\"CAT\"},\n");
            ASSERT_EQ(run.failures.size(), 1u);
            EXPECT_NE(run.failures[0].find("line 2"), std::string::npos) << run.failures[0];
        }
    }
}

}  // namespace
