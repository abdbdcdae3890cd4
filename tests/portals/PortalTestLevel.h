#pragma once
// A tiny level for the portal tests: a holder with a main and a secondary portal built in code
// (capsule triggers `portalWidth` wide and 0.4 deep on the "Portal" layer, each with an exit box
// 1.4 wide reaching 3 out of the wall), and helpers for walls, zones and passengers.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "portals/Portal.h"
#include "portals/PortalExitChecker.h"
#include "portals/PortalHolder.h"
#include "portals/PortalHooks.h"
#include "world/MultiTags.h"

#include <string>
#include <vector>

namespace folio::portal_test {

constexpr float k_Dt = 0.02f;

inline int Layer(const char* name) { return Layers::NameToLayer(name); }

struct PortalLevel {
    Engine engine;
    Portal* main = nullptr;
    Portal* secondary = nullptr;
    PortalHolder* holder = nullptr;

    explicit PortalLevel(float portalWidth = 1.0f) {
        main = MakePortal("MainPortal", portalWidth);
        secondary = MakePortal("SecondaryPortal", portalWidth);
        GameObject* go = GameObject::Create("PortalHolder");
        go->SetActive(false);
        holder = go->AddComponent<PortalHolder>();
        holder->mainPortal = main;
        holder->secondaryPortal = secondary;
        go->SetActive(true);
    }
    ~PortalLevel() { PortalHooks::Clear(); }

    static Portal* MakePortal(const char* name, float width) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetTag("Portal");
        go->SetLayer(Layer("Portal"));
        auto* capsule = go->AddComponent<CapsuleCollider2D>();
        capsule->SetDirection(CapsuleDirection2D::Horizontal);
        capsule->SetSize({width, 0.4f});
        capsule->SetIsTrigger(true);
        auto* portal = go->AddComponent<Portal>();
        GameObject* exit = GameObject::Create(std::string(name) + "Exit", go->transform());
        exit->SetLayer(Layer("Ignore Raycast"));
        auto* box = exit->AddComponent<BoxCollider2D>();
        box->SetSize({1.4f, 3});
        box->SetOffset({0, 1.5f});
        box->SetIsTrigger(true);
        exit->AddComponent<PortalExitChecker>();
        return portal;
    }

    // Puts a portal at `position` facing `normalDegrees` (from +x) without the placement checks.
    static void Put(Portal* portal, Vector2 position, float normalDegrees) {
        portal->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, 0, normalDegrees - 90));
        portal->gameObject()->SetActive(true);
    }

    // A solid box on the "Platform" layer spanning `min` to `max`.
    static GameObject* Wall(Vector2 min, Vector2 max, std::vector<std::string> multiTags = {}) {
        GameObject* go = GameObject::Create("Wall");
        go->SetActive(false);
        go->SetLayer(Layer("Platform"));
        go->transform()->SetPosition((min + max) * 0.5f);
        go->AddComponent<BoxCollider2D>()->SetSize(max - min);
        if (!multiTags.empty()) go->AddComponent<MultiTags>()->tags = std::move(multiTags);
        go->SetActive(true);
        return go;
    }

    static GameObject* NoPortalZone(Vector2 min, Vector2 max) {
        GameObject* go = GameObject::Create("NoPortalZone");
        go->SetLayer(Layer("NoPortal"));
        go->transform()->SetPosition((min + max) * 0.5f);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(max - min);
        box->SetIsTrigger(true);
        return go;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
};

}  // namespace folio::portal_test
