#pragma once
// A panel's index of its named nodes. Later nodes with a name already indexed are renamed
// with "_1", "_2", ...; the standard parts of text fields and scroll views are never indexed.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace LW {

struct ObjData {
    std::string key;
    gd::Ref<gd::GameObject> obj;
    int num = 0;
};

class ObjectList : public gd::Behaviour {
  public:
    std::vector<std::string> ignores;
    std::vector<ObjData> objList;
    std::map<std::string, ObjData> objChaCe;

    void Awake() override { FindList(); }

    void FindList();
    void AddIgnore();
    void Reset() { FindList(); }
    ObjData GetObj(const std::string& key) const;
    std::string ExistObj(const std::string& key);

    // The T on the node indexed as `key`; logs "组件获取失败" when the index has no such key.
    template <class T>
    T* GetComponent(const std::string& key) {
        gd::GameObject* go = Node(key);
        return go ? go->GetComponent<T>() : nullptr;
    }

  private:
    gd::GameObject* Node(const std::string& key);
};

}  // namespace LW
