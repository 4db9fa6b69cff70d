extends Node2D

# Options after the engine's own:
#   --pictures=DIR  folder of PNGs the sprites take turns to show, decoded at start as the game
#                   decodes its own
#   --frames=N      quit once N frames have been drawn (1: right after the first)
#   --seconds=S     quit after S seconds
const SPRITE_COUNT = 30

var frames_to_run = 0
var ms_to_run = 0
var frame = 0
var first_ms = 0
var velocities = []


func _ready():
	var pictures = ""
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--pictures="):
			pictures = value_of(arg)
		elif arg.begins_with("--frames="):
			frames_to_run = int(value_of(arg))
		elif arg.begins_with("--seconds="):
			ms_to_run = int(float(value_of(arg)) * 1000)
	# Emitted once a frame has been drawn and swapped to the window.
	VisualServer.connect("frame_post_draw", self, "_on_frame_presented")
	var textures = load_textures(pictures)
	if textures.empty():
		fail("no PNG could be read from --pictures=%s" % pictures)
		return
	var size = get_viewport_rect().size
	var rng = RandomNumberGenerator.new()
	rng.seed = 3
	for i in range(SPRITE_COUNT):
		var sprite = Sprite.new()
		sprite.texture = textures[i % textures.size()]
		sprite.position = Vector2(rng.randf_range(0, size.x), rng.randf_range(0, size.y))
		$Sprites.add_child(sprite)
		velocities.append(Vector2(rng.randf_range(-60, 60), rng.randf_range(-60, 60)))


func _process(delta):
	frame += 1
	if frame == 1:
		first_ms = OS.get_ticks_msec()
	var size = get_viewport_rect().size
	var sprites = $Sprites.get_children()
	for i in range(sprites.size()):
		var p = sprites[i].position + velocities[i] * delta
		# Bounce off the window's edges so that every sprite stays on screen.
		if p.x < 0 or p.x > size.x:
			velocities[i].x = -velocities[i].x
		if p.y < 0 or p.y > size.y:
			velocities[i].y = -velocities[i].y
		sprites[i].position = p
	$Frame.text = "frame %d" % frame
	# This frame is still drawn after a quit from here, so --frames=1 exits after one frame.
	var done = frames_to_run > 0 and frame >= frames_to_run
	if not done and ms_to_run > 0 and OS.get_ticks_msec() >= ms_to_run:
		done = true
	if done:
		var now = OS.get_ticks_msec()
		var fps = (frame - 1) * 1000.0 / max(now - first_ms, 1)
		print("engine reference: quit after %d frames, %d ms after the engine's start, %.1f fps after the first" % [frame, now, fps])
		get_tree().quit()


func _on_frame_presented():
	# Wall clock, so that a caller can time exec to this frame without the engine's shutdown.
	if frame == 1:
		print("engine reference: first frame presented at %d ms since the epoch" % OS.get_system_time_msecs())


func value_of(arg):
	var at = arg.find("=") + 1
	return arg.substr(at, arg.length() - at)


func load_textures(folder):
	var textures = []
	var dir = Directory.new()
	if folder == "" or dir.open(folder) != OK:
		return textures
	var names = []
	dir.list_dir_begin(true, true)
	var name = dir.get_next()
	while name != "":
		if name.ends_with(".png"):
			names.append(name)
		name = dir.get_next()
	dir.list_dir_end()
	names.sort()
	for n in names:
		var image = Image.new()
		var path = folder.plus_file(n)
		if image.load(path) != OK:
			printerr("engine reference: cannot read " + path)
			return []
		var texture = ImageTexture.new()
		texture.create_from_image(image, Texture.FLAG_FILTER)
		textures.append(texture)
	return textures


func fail(message):
	printerr("engine reference: " + message)
	set_process(false)
	OS.exit_code = 1
	get_tree().quit()
