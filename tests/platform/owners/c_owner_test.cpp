/*
 * Checks when owners of C resources call their release function, and that they call it once. The
 * release functions append an id to one shared vector, from which the tests read the number and
 * order of releases; it outlives each test, so the fixture clears it. COwner holds a pointer,
 * whereas CInPlace holds the value itself and releases it only after adopt has reported success.
 */
#include "platform/c_owner.hpp"
#include "platform/heap_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Resource {
  int id = 0;
};

std::vector<int> released;

void release_resource(Resource *resource) {
  // The id must be read before the delete.
  released.push_back(resource->id);
  delete resource;
}

using ResourceOwner = sorvane::platform::COwner<Resource, release_resource>;

struct InPlace {
  int id = 0;
};

// Nothing is deleted, because the value lives inside its owner.
void release_in_place(InPlace *value) { released.push_back(value->id); }

using InPlaceOwner = sorvane::platform::CInPlace<InPlace, release_in_place>;

class COwnerTest : public ::testing::Test {
 protected:
  void SetUp() override { released.clear(); }
};

TEST_F(COwnerTest, ReleasesOnceAtTheEndOfItsScope) {
  { ResourceOwner owner(new Resource{7}); }
  EXPECT_EQ(released, std::vector<int>{7});
}

TEST_F(COwnerTest, NeverHandsNullToTheReleaseFunction) {
  { ResourceOwner owner; }
  { ResourceOwner owner(nullptr); }
  ResourceOwner owner(new Resource{1});
  owner.reset();
  // The pointer is already null here; another release would record 1 twice.
  owner.reset();
  EXPECT_EQ(released, std::vector<int>{1});
}

TEST_F(COwnerTest, ReleasesTheOldResourceOnReset) {
  ResourceOwner owner(new Resource{1});
  owner.reset(new Resource{2});
  EXPECT_EQ(released, std::vector<int>{1});
  owner.reset();
  EXPECT_EQ(released, (std::vector<int>{1, 2}));
}

TEST_F(COwnerTest, AMovedOwnerLeavesTheReleaseToItsSuccessor) {
  ResourceOwner first(new Resource{3});
  {
    ResourceOwner second(std::move(first));
    EXPECT_TRUE(released.empty());
  }
  // first is still in scope, so this release came from second.
  EXPECT_EQ(released, std::vector<int>{3});
}

TEST_F(COwnerTest, KeepsNoStateBesideThePointer) {
  // The release function is a template argument and takes no storage.
  EXPECT_EQ(sizeof(ResourceOwner), sizeof(Resource *));
  EXPECT_EQ(sizeof(sorvane::platform::HeapText), sizeof(char *));
}

TEST_F(COwnerTest, HeapTextFreesWhatMallocGave) {
  sorvane::platform::HeapText text(strdup("text"));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text.get(), "text");
}

TEST_F(COwnerTest, InPlaceValueIsReleasedOnlyAfterASuccessfulInitializer) {
  {
    InPlaceOwner never_initialized;
    InPlaceOwner failed;
    failed->id = 1;
    // A result of 0 counts as failure and 1, further down, as success.
    EXPECT_FALSE(failed.adopt(0));
    EXPECT_FALSE(failed.live());
  }
  EXPECT_TRUE(released.empty());
  {
    InPlaceOwner value;
    value->id = 2;
    EXPECT_TRUE(value.adopt(1));
    EXPECT_TRUE(value.live());
  }
  EXPECT_EQ(released, std::vector<int>{2});
}

TEST_F(COwnerTest, InPlaceValueStartsZeroed) {
  InPlaceOwner value;
  EXPECT_EQ(value.get()->id, 0);
  EXPECT_EQ((*value).id, 0);
}

}  // namespace
