#pragma once
// A headless engine with helpers that build small interface trees.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace folio::uitest {

class UiFixture : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::k_HeadlessWidth, Screen::k_HeadlessHeight); }

    Canvas* MakeCanvas(int sortingOrder = 0) {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A point-anchored element of `size` with its pivot at `at` from the parent's centre.
    RectTransform* Element(const std::string& name, Component* parent, Vector2 at, Vector2 size) {
        auto* rect = GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return rect;
    }

    Image* Panel(const std::string& name, Component* parent, Vector2 at, Vector2 size) {
        return Element(name, parent, at, size)->gameObject()->AddComponent<Image>();
    }

    Engine engine;
};

}  // namespace folio::uitest
