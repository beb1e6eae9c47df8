namespace App\Models;

class Post
{
    private array $tags = [];

    public function addTag(string $tag): void
    {
        $this->tags[] = $tag;
    }
}
