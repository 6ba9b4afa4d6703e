// DOS names for host names: which names are kept, the aliases, and masks.
#include "platform/dosnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace platform {
namespace {

TEST(DosNames, ShortNameRules) {
  struct Case {
    std::string name;
    bool shortName;
    bool kept;
  };
  // clang-format off
  const Case cases[] = {
      {"README.TXT", true, true},
      {"readme.txt", true, true},
      {"A", true, true},
      {"ABCDEFGH.ABC", true, true},
      {"ABCDEFGHI", false, false},
      {"A.ABCD", false, false},
      {"A.B.C", false, false},
      {"A B", false, false},
      {"A.", false, false},
      {"", false, false},
      {"a+b", false, false},
      {"tab\tname", false, false},
      {"caf\xC3\xA9", true, true},
      {"caf\xE9", true, false},  // a short name, but its bytes are not UTF-8
      {"{x}(y)@'`", false, false},
      {"{x}(y)@", true, true},
      {".bashrc", false, true},
      {".gitignore", false, false},
      {".config.jsn", false, true},
      {".abcdefgh.txt", false, false},
      {".", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(IsShortName(c.name), c.shortName) << c.name;
    EXPECT_EQ(KeepsHostName(c.name), c.kept) << c.name;
    // As a DOS name, a byte of 80h or more is a character of code page 437.
    EXPECT_EQ(IsDosName(c.name), c.kept || c.name == "caf\xE9") << c.name;
  }
}

TEST(DosNames, AliasesFollowTheUsualForm) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"a long name.txt", "ALONGN~1.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"x.html", "X~1.HTM"},
      {"has space", "HASSPA~1"},
      {"ctl\x01\x02x", "CTLX~1"},
      {".gitignore", ".GITIGN~1"},
      {".verylongname.conf", ".VERYL~1.CON"},
      {"...", ".~1"},
      {std::string(200, 'n') + ".dat", "NNNNNN~1.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssignDosNames({c.host}), std::vector<std::string>{c.dos}) << c.host;
  }
}

// Host names are UTF-8; a name whose characters code page 437 holds is that
// text, others get aliases in which characters without a code stand as "_".
TEST(DosNames, Utf8HostNamesAreTheirCodePage437Text) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"caf\xC3\xA9.txt", "caf\x82.txt"},                         // café.txt
      {"\xC3\x9Cn\xC3\xAF", "\x9An\x8B"},                         // Ünï
      {"\xCE\xA9\xC3\x9F.\xC3\xB1", "\xEA\xE1.\xA4"},             // Ωß.ñ
      {".\xC3\xA9t\xC3\xA9", ".\x82t\x82"},                       // .été
      {"na\xC3\xAFve file.txt", "NA\x8BVEF~1.TXT"},               // naïve file.txt
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "___~1.TXT"},  // 日本語.txt
      {"\xE2\x84\xA6", "_~1"},                                    // the ohm sign, not Ω
      {"cafe\xCC\x81.txt", "CAFE_~1.TXT"},                        // e and a combining accent
      {"\xE2\x98\xBA.txt", "_~1.TXT"},  // ☺ is a screen symbol, never a name's letter
      {"caf\xE9.txt", "CAF_~1.TXT"},    // Latin-1, not UTF-8
      {"\xC0\xAF.txt", "__~1.TXT"},     // an overlong form
      {"x\xC3", "X_~1"},                // cut in the middle of a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(AssignDosNames({c.host}), std::vector<std::string>{c.dos});
    bool exact = false;
    const std::string text = DosTextOf(c.host, exact);
    EXPECT_EQ(KeepsHostName(c.host), text == c.dos);
    if (KeepsHostName(c.host)) {
      EXPECT_TRUE(exact);
      EXPECT_EQ(HostNameOf(c.dos), c.host);  // the DOS name leads back
    }
  }
}

TEST(DosNames, HostNamesWithTheSameCodePage437TextGetDistinctNames) {
  // "caf_.txt" is itself; the Latin-1 name shows the same text but is aliased.
  EXPECT_EQ(AssignDosNames({"caf\xE9.txt", "caf_.txt"}),
            (std::vector<std::string>{"CAF_~1.TXT", "caf_.txt"}));
  // 日.txt and 本.txt: numbered in the byte order of their host names.
  EXPECT_EQ(AssignDosNames({"\xE6\x9C\xAC.txt", "\xE6\x97\xA5.txt"}),
            (std::vector<std::string>{"_~2.TXT", "_~1.TXT"}));
  // An alias never takes the name of a kept entry.
  EXPECT_EQ(AssignDosNames({"\xE6\x97\xA5.txt", "_~1.TXT"}),
            (std::vector<std::string>{"_~2.TXT", "_~1.TXT"}));
}

TEST(DosNames, HostTextIsPrintedWithControlsEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // clang-format off
  const Case cases[] = {
      {"/home/me/work", "/home/me/work"},
      {"/tmp/\x1B]2;owned\x07", "/tmp/\\x1B]2;owned\\x07"},
      {"line\nbreak\ttab\x7F", "line\\x0Abreak\\x09tab\\x7F"},
      {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},  // UTF-8 stays
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},                         // C1 control in UTF-8
      {"\x9B" "2J", "\\x9B2J"},                                   // a lone byte
      {"a\\b", "a\\\\b"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PrintableHostText(c.text), c.shown) << c.shown;
}

TEST(DosNames, AliasesAreNumberedInHostNameOrderSkippingKeptNames) {
  const std::vector<std::string> hosts = {"longname2.txt", "LONGNA~1.TXT", "longname1.txt",
                                          "longna~3.txt"};
  const std::vector<std::string> dos = AssignDosNames(hosts);
  EXPECT_EQ(dos, (std::vector<std::string>{"LONGNA~4.TXT", "LONGNA~1.TXT", "LONGNA~2.TXT",
                                           "longna~3.txt"}));
}

TEST(DosNames, TenthAliasShortensTheName) {
  std::vector<std::string> hosts;
  for (int i = 10; i <= 19; ++i) hosts.push_back("longname" + std::to_string(i) + ".txt");
  EXPECT_EQ(AssignDosNames(hosts).back(), "LONGN~10.TXT");
}

// Every DOS name of a directory is distinct, at most 12 characters, without
// blanks, and the same whatever order the host names come in.
TEST(DosNames, NamesAreStableAndDistinct) {
  std::vector<std::string> hosts = {"Foo",
                                    "foo",
                                    "FOO.txt",
                                    "foo.TXT",
                                    "a long name.txt",
                                    "a long NAME.txt",
                                    "a long name.TXT",
                                    ".hidden",
                                    ".Hidden",
                                    ".a very long hidden name",
                                    "LONGNA~1.TXT",
                                    "naïve file.txt",
                                    "café.txt",
                                    "caf\xE9.txt",
                                    "caf_.txt",
                                    "日本語.txt",
                                    "日本語.text",
                                    "tab\there",
                                    std::string(200, 'x')};
  for (int i = 0; i < 30; ++i) hosts.push_back("generated file " + std::to_string(i) + ".text");
  const std::vector<std::string> first = AssignDosNames(hosts);
  std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), hosts.size());
  for (const std::string& name : first) {
    EXPECT_LE(name.size(), 12u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
  }
  std::mt19937 random(7);
  std::vector<std::size_t> order(hosts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::string> shuffled;
  shuffled.reserve(order.size());
  for (std::size_t i : order) shuffled.push_back(hosts[i]);
  const std::vector<std::string> again = AssignDosNames(shuffled);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(again[k], first[order[k]]);
}

TEST(DosNames, MaskMatching) {
  struct Case {
    std::string name, mask;
    bool matches;
  };
  const Case cases[] = {
      {"README.TXT", "*.*", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"README.TXT", "*", false},
      {"README.TXT", "*.TXT", true},
      {"readme.txt", "*.TXT", true},
      {"README.TXT", "R?ADME.*", true},
      {"AB", "AB?", true},
      {"ABC", "AB", false},
      {"AB", "ABC", false},
      {".bashrc", "*.*", true},
      {".", "*.*", true},
      {"..", "*.*", true},
      {"A.B", "*.C", false},
      {"LONGNA~1.TXT", "LONG*.T?T", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
  }
}

}  // namespace
}  // namespace platform
