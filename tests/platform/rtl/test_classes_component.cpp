#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/classes.h"

// Global, as the class names appear in the message.
class TPoint2 : public TPersistent {
public:
  int X = 0;
  // Copies only from another TPoint2 and hands any other source, null included, to the base class;
  // the test below expects the base to throw EConvertError naming both classes.
  void Assign(TPersistent* Source) override {
    if (auto* p = dynamic_cast<TPoint2*>(Source)) {
      X = p->X;
      return;
    }
    TPersistent::Assign(Source);
  }
};
// Has no Assign of its own, so it serves as the source class that TPoint2 cannot take.
class TOther : public TPersistent {};

namespace {

// Records every notification it receives and its own destruction.
class TProbe : public TComponent {
public:
  // Log is not owned and must outlive the probe, since the destructor still writes to it.
  TProbe(TComponent* AOwner, std::vector<std::string>* Log, const char* Name)
      : TComponent(AOwner), FLog(Log) {
    SetName(Name);
  }
  // The body of a derived destructor runs before the base destructor, so "free N" is logged before
  // any notifications the base sends while tearing down.
  ~TProbe() override { FLog->push_back("free " + GetName()); }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base handler runs first, and the entry is logged after it; "B -A" means B was told that
    // A is going away.
    TComponent::Notification(AComponent, Operation);
    FLog->push_back(GetName() + (Operation == opInsert ? " +" : " -") + AComponent->GetName());
    // Clearing Peer here means the outsider holds no pointer to a freed component; the second test
    // checks this.
    if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
  }
  void Loaded() override {
    TComponent::Loaded();
    FLog->push_back("loaded " + GetName());
  }
  TComponent* Peer = nullptr;

private:
  std::vector<std::string>* FLog;
};

// Deleting the owner frees the newest child first: B goes, A is told as its sibling ("A -B"), and
// then A is freed with nobody left to tell. FindComponent matches names regardless of case, so "b"
// finds B at index 1, and an unknown name gives nullptr.
TEST(Component, OwnerFreesChildrenLastFirst) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, &log, "Owner");
  new TProbe(owner, &log, "A");
  new TProbe(owner, &log, "B");
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("b"), owner->Components(1));
  EXPECT_EQ(owner->FindComponent("C"), nullptr);
  log.clear();
  delete owner;
  EXPECT_EQ(log, (std::vector<std::string>{"free Owner", "A -B", "free B", "free A"}));
}

TEST(Component, FreedChildLeavesOwnerAndTellsSiblingsAndPeers) {
  std::vector<std::string> log;
  TProbe owner(nullptr, &log, "Owner");
  auto* a = new TProbe(&owner, &log, "A");
  auto* b = new TProbe(&owner, &log, "B");
  TProbe outsider(nullptr, &log, "X");
  outsider.Peer = a;
  a->FreeNotification(&outsider);
  EXPECT_TRUE(a->HasState(csFreeNotification));
  log.clear();

  // The expected order is the destroyed component itself, then the free-notification link X, then
  // its sibling B, and last its owner.
  delete a;
  EXPECT_EQ(outsider.Peer, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(log, (std::vector<std::string>{"free A", "X -A", "B -A", "Owner -A"}));

  // A removed link is not used any more: freeing b does not reach X.
  b->FreeNotification(&outsider);
  // After the link is removed, only the owner is told when b is freed.
  b->RemoveFreeNotification(&outsider);
  log.clear();
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"free B", "Owner -B"}));
}

// Deleting x first must remove the link on both sides, so that the later delete of a logs nothing
// but its own freeing.
TEST(Component, PeerFreedFirstUnlinksBothWays) {
  std::vector<std::string> log;
  auto* a = new TProbe(nullptr, &log, "A");
  auto* x = new TProbe(nullptr, &log, "X");
  a->FreeNotification(x);
  delete x;  // a is told and drops its link to x
  log.clear();
  delete a;  // must not touch the freed x
  EXPECT_EQ(log, (std::vector<std::string>{"free A"}));
}

TEST(Component, InsertionIsAnnouncedAndOwnerCanChange) {
  std::vector<std::string> log;
  TProbe first(nullptr, &log, "First");
  TProbe second(nullptr, &log, "Second");
  auto* a = new TProbe(&first, &log, "A");
  log.clear();
  // Moving a component to a new owner tells the old owner of the removal before the new owner
  // hears of the insertion.
  second.InsertComponent(a);
  EXPECT_EQ(a->GetOwner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"First -A", "Second +A"}));
}

// Names must be identifiers and must be unique within one owner regardless of case, but a
// component may change the case of its own name. Index access past the end throws EListError.
TEST(Component, NamesAreIdentifiersUniqueWithinOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Edit1");
  EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
  EXPECT_THROW(b->SetName("1Edit"), EComponentError);
  EXPECT_THROW(b->SetName("Ed it"), EComponentError);
  b->SetName("Edit2");
  a->SetName("edit1");  // a case change of its own name is allowed
  EXPECT_EQ(a->GetName(), "edit1");
  // Moving b to the front pushes a back by one.
  b->SetComponentIndex(0);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(a->GetComponentIndex(), 1);
  EXPECT_THROW(owner.Components(2), EListError);
}

TEST(Component, StateFlags) {
  std::vector<std::string> log;
  TProbe owner(nullptr, &log, "Owner");
  auto* child = new TProbe(&owner, &log, "A");
  owner.SetDesigning(true);
  EXPECT_TRUE(child->HasState(csDesigning));
  // With the second argument false, only the owner changes and the child keeps its designing flag.
  owner.SetDesigning(false, false);
  EXPECT_FALSE(owner.HasState(csDesigning));
  EXPECT_TRUE(child->HasState(csDesigning));
  // A component made on a designed owner is designed from the start.
  owner.SetDesigning(true, false);
  auto* late = new TProbe(&owner, &log, "B");
  EXPECT_TRUE(late->HasState(csDesigning));
  owner.SetDesigning(false, false);

  // SetLoading sets both csLoading and csReading. Loaded clears csLoading and logs only for the
  // owner here, since it was called on the owner alone.
  owner.SetLoading(true);
  EXPECT_TRUE(owner.HasState(csLoading | csReading));
  log.clear();
  owner.Loaded();
  EXPECT_FALSE(owner.HasState(csLoading));
  EXPECT_EQ(log, (std::vector<std::string>{"loaded Owner"}));

  // Destroying marks the owner's children as well.
  owner.Destroying();
  EXPECT_TRUE(child->HasState(csDestroying));
}


TEST(Persistent, AssignCopiesKnownClassesAndRejectsOthers) {
  TPoint2 a, b;
  a.X = 7;
  b.Assign(&a);
  EXPECT_EQ(b.X, 7);
  TOther other;
  try {
    b.Assign(&other);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TOther to a TPoint2");
  }
  try {
    b.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TPoint2");
  }
}

// ---- interfaces

bool GFreed = false;
const TGUID IID_IDropTest{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// An interface of its own, implemented next to the reference count.
class IDropTest : public virtual IInterface {
public:
  virtual int Drop() = 0;
};

class TCounted : public TInterfacedObject, public IDropTest {
public:
  ~TCounted() override { GFreed = true; }
  int Drop() override { return 42; }
  // Answers the test's own interface by itself and leaves every other IID to the base class.
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
    if (IID == IID_IDropTest) {
      *Obj = static_cast<IDropTest*>(this);
      // The caller gets a counted reference and must Release it, as the test does after wrapping
      // the pointer.
      AddRef();
      return S_OK;
    }
    return TInterfacedObject::QueryInterface(IID, Obj);
  }
};

// The count trace runs as follows: r1 makes it 1 and r2 makes it 2. The IInterface query adds one
// and the Release takes it back to 2. The IDropTest query makes it 3, wrapping the result in drop
// makes it 4, and releasing the query's reference gives 3. Leaving the block releases all three,
// and the object frees itself.
TEST(Interfaces, LastReleaseFrees) {
  GFreed = false;
  auto* obj = new TCounted;
  {
    TInterfaceRef<IInterface> r1(obj);
    TInterfaceRef<IInterface> r2 = r1;
    EXPECT_EQ(obj->GetRefCount(), 2);
    void* p = nullptr;
    EXPECT_EQ(obj->QueryInterface(IID_IInterface, &p), S_OK);
    static_cast<IInterface*>(p)->Release();
    ASSERT_EQ(obj->QueryInterface(IID_IDropTest, &p), S_OK);
    TInterfaceRef<IDropTest> drop(static_cast<IDropTest*>(p));
    static_cast<IDropTest*>(p)->Release();  // the query's own reference
    EXPECT_EQ(drop->Drop(), 42);
    EXPECT_EQ(obj->GetRefCount(), 3);
    const TGUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // An unknown IID gives E_NOINTERFACE and sets the output pointer to null.
    EXPECT_EQ(obj->QueryInterface(other, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
  }
  EXPECT_TRUE(GFreed);
}

}  // namespace
