/*
 * Checks how numbers pass from components into the manager's store under a tag, and from there to
 * later components. A registered Counter becomes known to the manager in its next frame;
 * SaveAllData then stores its value at once, while LoadAllData hands stored values back only in
 * the frame after the call. The persistence type decides which of the two directions a component
 * takes part in. ClearPersisters plays the scene change: it drops the components but keeps the
 * stored data. Tests therefore run a frame after registering or loading, but need none after
 * saving.
 */
#include "foundation/PersistentDataManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

// Keeps one number; the kind of thing health or a spawn counter persists.
class Counter final : public Component, public IDataPersister {
public:
    DataSettings GetDataSettings() override { return m_settings; }
    void SetDataSettings(std::string_view dataTag, PersistenceType type) override {
        m_settings.dataTag = std::string(dataTag);
        m_settings.persistenceType = type;
    }
    std::unique_ptr<Data<>> SaveData() override { return std::make_unique<Data<int>>(value); }
    void LoadData(const Data<>& data) override {
        // Counts each delivery, even one of another data type, for which the cast below gives null
        // and value stays as it was.
        ++loads;
        if (auto* d = dynamic_cast<const Data<int>*>(&data)) value = d->value;
    }

    int value = 0;
    int loads = 0;

private:
    DataSettings m_settings;
};

// Adds a manager of its own during a frame, as a scene that carries one would.
class SecondManagerSpawner final : public Component {
public:
    void Update() override {
        // Without this guard each frame would make another manager.
        if (m_done) return;
        m_done = true;
        GameObject::Create("Second manager")->AddComponent<PersistentDataManager>();
    }

private:
    bool m_done = false;
};

class PersistentDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    Counter& MakeCounter(const char* tag, PersistenceType type, int value) {
        auto* c = GameObject::Create(tag)->AddComponent<Counter>();
        c->SetDataSettings(tag, type);
        c->value = value;
        return *c;
    }
    // -1 stands for nothing stored, or for data of another type: the cast gives null for both. It
    // cannot be mistaken for a saved value, as no counter here holds a number below 0.
    static int Stored(const std::string& tag) {
        const auto* d = dynamic_cast<const Data<int>*>(PersistentDataManager::Instance().StoredData(tag));
        return d ? d->value : -1;
    }
    void Frame() { engine_.RunFrame(k_Frame); }

    Engine engine_;
};

TEST_F(PersistentDataManagerTest, ManagerIsOneNamedObjectThatSurvivesLoads) {
    PersistentDataManager& manager = PersistentDataManager::Instance();
    EXPECT_EQ(&PersistentDataManager::Instance(), &manager);
    EXPECT_EQ(manager.gameObject()->name(), "PersistentDataManager");
    EXPECT_EQ(manager.gameObject()->scene(), &engine_.scenes().persistentScene());
    EXPECT_FALSE(PersistentDataManager::quitting());

    GameObject::Create("Spawner")->AddComponent<SecondManagerSpawner>();
    // The second manager is made in this frame's Update and is gone when the frame ends, leaving
    // the first as the instance.
    Frame();
    EXPECT_EQ(GameObject::Find("Second manager"), nullptr);
    EXPECT_EQ(&PersistentDataManager::Instance(), &manager);
}

TEST_F(PersistentDataManagerTest, EachPersistenceTypeSavesAndLoadsOnlyItsWay) {
    struct Case {
        PersistenceType type;
        bool saves;
        bool loads;
    };
    const Case cases[] = {
        {PersistenceType::DoNotPersist, false, false},
        {PersistenceType::ReadOnly, false, true},
        {PersistenceType::WriteOnly, true, false},
        {PersistenceType::ReadWrite, true, true},
    };
    for (const Case& c : cases) {
        // A tag per type keeps what one case stored out of the next.
        const std::string tag = std::string("probe ") + PersistenceTypeName(c.type);
        // A write-only seed puts 42 in the store, so the probe has something to load or to leave
        // alone.
        Counter& seed = MakeCounter("seed", PersistenceType::WriteOnly, 42);
        seed.SetDataSettings(tag, PersistenceType::WriteOnly);
        PersistentDataManager::RegisterPersister(seed);
        Frame();
        PersistentDataManager::SaveAllData();
        // The seed has to go, or the later SaveAllData would have it write its 42 again alongside
        // the probe's value.
        PersistentDataManager::ClearPersisters();

        Counter& probe = MakeCounter("probe", c.type, 7);
        probe.SetDataSettings(tag, c.type);
        PersistentDataManager::RegisterPersister(probe);
        Frame();
        PersistentDataManager::LoadAllData();
        Frame();
        EXPECT_EQ(probe.value, c.loads ? 42 : 7) << tag;

        // 9 is neither the seed's 42 nor the probe's 7, so the stored number shows who wrote last:
        // types that do not save leave the 42.
        probe.value = 9;
        PersistentDataManager::SaveAllData();
        EXPECT_EQ(Stored(tag), c.saves ? 9 : 42) << tag;
        PersistentDataManager::ClearPersisters();
    }
}

TEST_F(PersistentDataManagerTest, EmptyTagIsNeverRegisteredNorSaved) {
    Counter& untagged = MakeCounter("untagged", PersistenceType::ReadWrite, 5);
    untagged.SetDataSettings("", PersistenceType::ReadWrite);
    PersistentDataManager::RegisterPersister(untagged);
    Frame();
    EXPECT_EQ(PersistentDataManager::Instance().persisterCount(), 0u);
    // SetDirty is handed the counter directly instead of going through the registered ones, so the
    // refusal has to hold here as well.
    PersistentDataManager::SetDirty(untagged);
    EXPECT_EQ(PersistentDataManager::Instance().StoredData(""), nullptr);
}

TEST_F(PersistentDataManagerTest, SameTagLastSavedWinsAndBothReceiveIt) {
    Counter& a = MakeCounter("shared", PersistenceType::ReadWrite, 1);
    Counter& b = MakeCounter("shared", PersistenceType::ReadWrite, 2);
    PersistentDataManager::RegisterPersister(a);
    PersistentDataManager::RegisterPersister(b);
    Frame();
    PersistentDataManager::SaveAllData();
    // The first counter writes 1, and the one registered after it overwrites that with 2.
    EXPECT_EQ(Stored("shared"), 2);

    a.value = b.value = 0;
    PersistentDataManager::LoadAllData();
    Frame();
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 2);
}

TEST_F(PersistentDataManagerTest, ReadOnlyReceivesWhatWriteOnlySavedAndNeverSavesItsOwn) {
    Counter& writer = MakeCounter("hearts", PersistenceType::WriteOnly, 3);
    Counter& reader = MakeCounter("hearts", PersistenceType::ReadOnly, 8);
    PersistentDataManager::RegisterPersister(writer);
    PersistentDataManager::RegisterPersister(reader);
    Frame();
    PersistentDataManager::SaveAllData();
    // The reader registered last and holds 8, so a save of its own would show here as 8.
    EXPECT_EQ(Stored("hearts"), 3);

    writer.value = 0;
    PersistentDataManager::LoadAllData();
    Frame();
    EXPECT_EQ(reader.value, 3);
    EXPECT_EQ(writer.value, 0);
    EXPECT_EQ(writer.loads, 0);
}

TEST_F(PersistentDataManagerTest, RegistrationAndLoadingWaitForTheManagersNextFrame) {
    Counter& saver = MakeCounter("spawned", PersistenceType::ReadWrite, 6);
    PersistentDataManager::RegisterPersister(saver);
    // Not registered yet: nothing to save.
    PersistentDataManager::SaveAllData();
    EXPECT_EQ(Stored("spawned"), -1);
    Frame();
    PersistentDataManager::SaveAllData();
    EXPECT_EQ(Stored("spawned"), 6);

    // A scene change: the old persisters go, a new one registers and asks to load in one frame.
    PersistentDataManager::ClearPersisters();
    Counter& next = MakeCounter("spawned", PersistenceType::ReadWrite, 0);
    PersistentDataManager::RegisterPersister(next);
    // Registration and load are both still pending here. The next frame has to take up the new
    // persister first and load afterwards, or it would stay at 0.
    PersistentDataManager::LoadAllData();
    EXPECT_EQ(next.loads, 0);
    Frame();
    EXPECT_EQ(next.loads, 1);
    EXPECT_EQ(next.value, 6);
    // SetDirty saves at once.
    next.value = 11;
    PersistentDataManager::SetDirty(next);
    EXPECT_EQ(Stored("spawned"), 11);
}

TEST_F(PersistentDataManagerTest, UnregisteredAndDestroyedPersistersStopTakingPart) {
    Counter& leaving = MakeCounter("leaving", PersistenceType::ReadWrite, 1);
    Counter& destroyed = MakeCounter("destroyed", PersistenceType::ReadWrite, 2);
    PersistentDataManager::RegisterPersister(leaving);
    PersistentDataManager::RegisterPersister(destroyed);
    Frame();
    EXPECT_EQ(PersistentDataManager::Instance().persisterCount(), 2u);

    PersistentDataManager::UnregisterPersister(leaving);
    // Nothing unregisters this one by hand; the manager itself has to drop a persister whose
    // object is gone.
    Object::Destroy(destroyed.gameObject());
    Frame();
    PersistentDataManager::SaveAllData();
    EXPECT_EQ(Stored("leaving"), -1);
    EXPECT_EQ(Stored("destroyed"), -1);
    EXPECT_EQ(PersistentDataManager::Instance().persisterCount(), 0u);
}

TEST_F(PersistentDataManagerTest, DestroyedManagerStopsUnregistering) {
    Counter& counter = MakeCounter("late", PersistenceType::ReadWrite, 1);
    // No manager exists yet in this test, so the Instance call makes the one that is destroyed.
    Object::Destroy(PersistentDataManager::Instance().gameObject());
    Frame();
    EXPECT_TRUE(PersistentDataManager::quitting());
    PersistentDataManager::UnregisterPersister(counter);
    Frame();
    // Shutting down: no new manager was made just to unregister.
    EXPECT_EQ(GameObject::Find("PersistentDataManager"), nullptr);
}

TEST_F(PersistentDataManagerTest, SettingsDefaultToAUniqueTagAndReadWrite) {
    const DataSettings a, b;
    EXPECT_NE(a.dataTag, b.dataTag);
    EXPECT_EQ(a.dataTag.size(), 36u);
    // The generated tag has the form of a version 4 UUID: groups of 8, 4, 4, 4 and 12 digits with
    // 4 hyphens make 36 characters. Index 14, from 8 + 1 + 4 + 1, is the first digit of the third
    // group, which holds the version.
    EXPECT_EQ(a.dataTag[14], '4');
    EXPECT_EQ(a.persistenceType, PersistenceType::ReadWrite);

    struct Case {
        PersistenceType type;
        const char* text;
    };
    const Case cases[] = {{PersistenceType::DoNotPersist, "door DoNotPersist"},
                          {PersistenceType::ReadOnly, "door ReadOnly"},
                          {PersistenceType::WriteOnly, "door WriteOnly"},
                          {PersistenceType::ReadWrite, "door ReadWrite"}};
    for (const Case& c : cases) {
        DataSettings s;
        s.dataTag = "door";
        s.persistenceType = c.type;
        EXPECT_EQ(s.ToString(), c.text);
    }
}

TEST_F(PersistentDataManagerTest, SettingsReadFromSceneData) {
    DataSettings s = nlohmann::json{{"dataTag", "gate"}, {"persistenceType", 1}}.get<DataSettings>();
    EXPECT_EQ(s.ToString(), "gate ReadOnly");
    const std::string generated = DataSettings{}.dataTag;
    DataSettings partial = nlohmann::json{{"persistenceType", 0}}.get<DataSettings>();
    // A missing dataTag keeps the generated default. That differs from one DataSettings to the
    // next, so only the length is compared.
    EXPECT_EQ(partial.dataTag.size(), generated.size());
    EXPECT_EQ(partial.persistenceType, PersistenceType::DoNotPersist);
    // Types are read as numbers, 0 for DoNotPersist and 1 for ReadOnly, and one outside the enum
    // has to throw. The extra parentheses keep the macro from splitting its argument at the comma
    // inside the braces.
    EXPECT_THROW((nlohmann::json{{"persistenceType", 9}}.get<DataSettings>()), std::exception);
}

}  // namespace
}  // namespace folio
