// Built-ins that read the world: the clock, profile files, memory, chance; and the character
// counting of the string functions on text that is not ASCII.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <string>

#include "playback/expr/evaluator.h"
#include "tests/support/temp_dir.h"

namespace kwimp::expr {
namespace {

class Environment : public ::testing::Test {
 protected:
  std::string Value(const std::string& expression) {
    const Result r = evaluator_.Evaluate(expression);
    EXPECT_TRUE(r.ok) << expression << ": " << r.reason;
    return r.value;
  }

  Evaluator evaluator_;
};

TEST_F(Environment, TodayIsTheLocalCalendarDay) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  const long days =
      static_cast<long>(std::chrono::sys_days(std::chrono::year(local.tm_year + 1900) /
                                              (local.tm_mon + 1) / local.tm_mday)
                            .time_since_epoch()
                            .count());
  EXPECT_EQ(Value("TODAY()"), std::to_string(days + 61730));
  EXPECT_EQ(Value("TODAY() % 7"), std::to_string(local.tm_wday));
  EXPECT_EQ(Value("DATE(MONTH(TODAY()),DAY(TODAY()),YEAR(TODAY())) = TODAY()"), "1");
  EXPECT_EQ(Value("AGE(TODAY() - 3)"), "3 DAYS");
}

TEST_F(Environment, ClockIsAStandardTimeThatDoesNotGoBack) {
  const long first = std::stol(Value("CLOCK()"));
  const long second = std::stol(Value("CLOCK()"));
  EXPECT_GE(first, 1);
  EXPECT_LE(second, 8640000);
  EXPECT_TRUE(second >= first || first - second > 8000000);  // unless midnight passed
}

TEST_F(Environment, RandomCoversItsWholeRangeAndNothingElse) {
  std::set<std::string> seen;
  for (int i = 0; i < 600; ++i) seen.insert(Value("RANDOM(6,1)"));
  EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(Environment, MemoryIsAWholeNumberOfBytes) {
  const std::string bytes = Value("MEMORY()");
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find_first_not_of("0123456789"), std::string::npos) << bytes;
  EXPECT_EQ(Value("MEMORY >= 0"), "1");
}

TEST_F(Environment, GetIniReadsProfileFiles) {
  testing::TempDir dir;
  dir.UseAsProfileDirectory();
  const std::string file = dir.File("t.ini");
  testing::TempDir::Write(file, "[Main]\r\nName = Smith \r\nQuoted=\"a b\"\r\n");
  // Not [Windows] or [Sounds]: on Windows those sections of win.ini live in the registry.
  testing::TempDir::Write(dir.File("win.ini"), "[Clarion 4]\nBeep=yes\n");
  auto get = [&](const std::string& args) { return Value("GETINI(" + args + ")"); };
  EXPECT_EQ(get("'Main','Name','x','" + file + "'"), "Smith");
  EXPECT_EQ(get("'main','NAME',,'" + file + "'"), "Smith");
  EXPECT_EQ(get("'Main','Quoted',,'" + file + "'"), "a b");
  EXPECT_EQ(get("'Main','Age','x','" + file + "'"), "x");
  EXPECT_EQ(get("'Main','Age',,'" + file + "'"), "");
  EXPECT_EQ(get("'Main','Name','x','t.ini'"), "Smith");  // found in the profile directory
  EXPECT_EQ(get("'Clarion 4','Beep'"), "yes");  // the system profile
  EXPECT_EQ(get("'S','E','d','" + dir.File("no-such.ini") + "'"), "");
}

TEST_F(Environment, StringFunctionsCountCharactersNotBytes) {
  EXPECT_EQ(Value("LEN('Ärger')"), "5");
  EXPECT_EQ(Value("SUB('Größe',3,2)"), "öß");
  EXPECT_EQ(Value("SUB('Größe',-2,2)"), "ße");
  EXPECT_EQ(Value("LEFT('  €uro',6) & '|'"), "€uro  |");
  EXPECT_EQ(Value("RIGHT('äb',4)"), "  äb");
  EXPECT_EQ(Value("CENTER('é',3)"), " é ");
  EXPECT_EQ(Value("ALL('äö',3)"), "äöä");
  EXPECT_EQ(Value("INSTRING('ö','Größe',1)"), "3");
  EXPECT_EQ(Value("INSTRING('e','Größe',-1)"), "5");
  EXPECT_EQ(Value("INSTRING('ß','äößäöß',3,6)"), "2");
  EXPECT_EQ(Value("UPPER('größe')"), "GRÖßE");
}

TEST_F(Environment, CharacterCodesAreThoseOfTheWindowsCodePage) {
  EXPECT_EQ(Value("CHR(233)"), "é");
  EXPECT_EQ(Value("CHR(128)"), "€");
  EXPECT_EQ(Value("VAL('€')"), "128");
  EXPECT_EQ(Value("VAL('é')"), "233");
  EXPECT_EQ(Value("VAL(CHR(150))"), "150");
  EXPECT_EQ(Value("VAL('\xff')"), "255");  // a stray byte is its own code
}

}  // namespace
}  // namespace kwimp::expr
