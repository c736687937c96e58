/*
 * Exercises the decision whether a page may call a host command. Each call to check takes a group,
 * a command and a caller made of window label and page origin, and yields a Decision whose refusal
 * text is empty when the call is allowed. The tests go from single decisions through the refusal
 * texts and the joined "group:command" form to the grant list itself, which is walked and fed back
 * into check so that list and decisions cannot drift apart.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "capabilities/capabilities.hpp"

namespace zelvo::capabilities {
namespace {

// The one caller that is granted anything in these tests. Label and origin must both match
// exactly; the rows at the end of the table vary one of them at a time.
constexpr Caller kMain{"main", "zelvo://localhost"};

struct Case {
  std::string_view group;
  std::string_view command;
  Caller caller;
  bool allowed;
};

TEST(Capabilities, DecidesEachCall) {
  // The row built with an explicit length of 8 keeps the NUL behind the seven letters of
  // "message". As a plain literal it would be cut at the NUL and turn into the granted name.
  const Case cases[] = {
      // what the page's alert and confirm need
      {"dialog", "message", kMain, true},
      {"dialog", "confirm", kMain, true},
      {"dialog", "open", kMain, true},
      {"dialog", "save", kMain, true},
      // the updater's own commands are granted, though the page uses the host's
      {"updater", "check", kMain, true},
      {"updater", "download_and_install", kMain, true},
      // window: queries and the maximise toggle only
      {"window", "title", kMain, true},
      {"window", "inner_size", kMain, true},
      {"window", "internal_toggle_maximize", kMain, true},
      {"window", "set_title", kMain, false},
      {"window", "set_size", kMain, false},
      {"window", "close", kMain, false},
      {"window", "destroy", kMain, false},
      {"window", "minimize", kMain, false},
      {"window", "create", kMain, false},
      {"webview", "webview_size", kMain, true},
      {"webview", "set_webview_size", kMain, false},
      {"webview", "print", kMain, false},
      {"application", "version", kMain, true},
      {"application", "exit", kMain, false},
      {"application", "restart", kMain, false},
      {"paths", "join", kMain, true},
      {"resources", "close", kMain, true},
      // unknown groups and commands, and near misses of granted ones
      {"shell", "open", kMain, false},
      {"fs", "read_file", kMain, false},
      {"dialog", "Message", kMain, false},
      {"Dialog", "message", kMain, false},
      {"dialog", "message ", kMain, false},
      {"dialog", "", kMain, false},
      {"", "message", kMain, false},
      {"dialog", std::string_view("message\0", 8), kMain, false},
      // host commands never come here; by this list they are not granted
      {"", "app_version", kMain, false},
      // other windows and other pages get nothing
      {"dialog", "message", {"Main", "zelvo://localhost"}, false},
      {"dialog", "message", {"main2", "zelvo://localhost"}, false},
      {"dialog", "message", {"", "zelvo://localhost"}, false},
      {"dialog", "message", {"main", "https://example.com"}, false},
      {"dialog", "message", {"main", "zelvo://localhost.example.com"}, false},
      {"dialog", "message", {"main", "zelvo://evil"}, false},
      {"dialog", "message", {"main", "http://localhost"}, false},
      {"dialog", "message", {"main", "null"}, false},
      {"dialog", "message", {"main", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + ":" + std::string(c.command) + " from " + std::string(c.caller.window_label) +
                 " at " + std::string(c.caller.page_origin));
    const Decision d = check(c.group, c.command, c.caller);
    EXPECT_EQ(d.allowed, c.allowed);
    // The refusal text and the flag must agree: empty when allowed, filled when not.
    EXPECT_EQ(d.refusal.empty(), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(d.refusal.rfind("not allowed: ", 0), 0u) << d.refusal;
    }
  }
}

TEST(Capabilities, RefusalNamesTheCommandAndTheReason) {
  // Each refusal gives its own reason: the command is not granted at all, not to this window, or
  // not to pages from this origin. The last two use a granted command, so only the caller can be
  // the cause.
  EXPECT_EQ(check("window", "set_title", kMain).refusal, "not allowed: window:set_title is not granted");
  EXPECT_EQ(check("dialog", "message", {"other", "zelvo://localhost"}).refusal,
            "not allowed: dialog:message is not granted to window \"other\"");
  EXPECT_EQ(check("dialog", "message", {"main", "https://example.com"}).refusal,
            "not allowed: dialog:message is not granted to pages from \"https://example.com\"");
}

TEST(Capabilities, IdentifierFormMatchesGroupAndCommand) {
  const std::pair<std::string_view, bool> cases[] = {
      {"dialog:message", true},
      {"dialog:confirm", true},
      {"window:set_title", false},
      {"dialogmessage", false},
      {"dialog:", false},
      {":message", false},
      {"", false},
      {"dialog:message:x", false},
  };
  // A missing colon, an empty half and a second colon are all refused, so a malformed identifier
  // never counts as a grant.
  for (const auto& [id, allowed] : cases) {
    SCOPED_TRACE(std::string(id));
    EXPECT_EQ(check(id, kMain).allowed, allowed);
  }
}

TEST(Capabilities, GrantsOneHundredCommandsAndNoWindowChanges) {
  std::size_t total = 0;
  std::set<std::string_view> groups;
  for (const Grant& g : builtin_grants()) {
    // insert reports false for a value already in the set, which is how a repeated group, and
    // below a repeated command, is noticed.
    EXPECT_TRUE(groups.insert(g.group).second) << "group listed twice: " << g.group;
    std::set<std::string_view> seen;
    for (std::string_view c : g.commands) {
      EXPECT_TRUE(seen.insert(c).second) << "listed twice: " << g.group << ":" << c;
      // Whatever the list contains must also be allowed by check for the main window.
      EXPECT_TRUE(check(g.group, c, kMain).allowed) << g.group << ":" << c;
      if (g.group == group::kWindow) {
        EXPECT_NE(c.rfind("set_", 0), 0u) << "window command changes the window: " << c;
        for (std::string_view changer : {"close", "destroy", "create", "minimize", "maximize", "show", "hide", "center",
                                         "start_dragging", "toggle_maximize", "unmaximize"}) {
          // Whole names are compared, so "internal_toggle_maximize" may be granted although
          // "toggle_maximize" may not.
          EXPECT_NE(c, changer);
        }
      }
    }
    total += g.commands.size();
  }
  // The totals pin the list: granting or withdrawing a command fails here until the number is
  // changed too.
  EXPECT_EQ(total, 100u);
  EXPECT_EQ(groups.size(), 11u);
}

}  // namespace
}  // namespace zelvo::capabilities
