# The layers of src/, lowest first. A file may include headers of its own layer and of the
# layers below it, never of a layer above. Every folder of src/ is in exactly one layer;
# the subsystems form one layer (they call each other in both directions).
set(QUORVANE_LAYERS platform core subsystems app)
set(QUORVANE_LAYER_platform platform)
set(QUORVANE_LAYER_core core)
set(QUORVANE_LAYER_subsystems
    shell config customers inventory order_entry order_dialogs payments card_batches
    card_processors release printing shipping import importers clubs purchasing receivables
    marketing exports reports maintenance custom)
set(QUORVANE_LAYER_app app)
