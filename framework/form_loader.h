// Building components from a form description.
#pragma once

#include <functional>
#include <string>

#include "framework/form_description.h"

namespace kx {

class TComponent;
class TForm;

// Makes a component of a class the descriptions may name, owned by `owner`.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Applies the node's properties to `form` and creates its components under it.
// Raises Error for an unknown class, property or handler.
void ReadForm(TForm& form, const TFormNode& node);

// The text of an RCDATA resource of the running module; raises if missing.
std::string LoadDescriptionResource(const std::string& name);

}  // namespace kx
